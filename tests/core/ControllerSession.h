// The program on a LAN of bytes, for the controller's core tests of who answers for a device.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include <wx/fileconf.h>
#include <wx/sstream.h>

#include "ByteString.h"
#include "HPTController.h"
#include "RecordingPages.h"

// Where the saved device answered in the last session, where it is asked to go, where DHCP
// puts it, its second port, and a host that answers as it.
extern const char* const ADDRESS_A;
extern const char* const ADDRESS_B;
extern const char* const ADDRESS_C;
extern const char* const SECOND_PORT;
extern const char* const STRANGER;

// The configuration says the device (DEVICE_MAC) answered at ADDRESS_A in the last session,
// the clock is the test's, the pages record what they are told, and no socket is opened.
class Session
{
public:
    Session();
    // The settings file holds config; saved is the device it names under "/Selected".
    Session(const char* config, const MACBytes& saved);
    ~Session();

    void Receive(const ByteString& datagram, const char* from);
    // A while ago the device answered at ADDRESS_A: the start-up query (the saved record is
    // refreshed), or a discovery and then a click on it in the network picture (the selected
    // record is its map entry).
    void Answered(bool picked);
    // The clock moves on and the settle timer runs.
    void Later(int64_t ms);
    NAS& Selected() { return *m_ctrl.m_selected; }
    wxString SavedAddress() const { return m_config.Read("/xFerry/IP", ""); }
    void SetConfigValue(const wxString& key, const wxString& value) { m_config.Write(key, value); }
    // Whether a login answer from the address reaches the selected record.
    bool LoginAnswerCountsFrom(const char* from);
    std::set<std::string> Rivals() const;
    // The reachability tests made, by the address tested.
    std::vector<std::string> probes;

    HPTController m_ctrl;
    RecordingPages m_pages;
    int64_t m_now = 1000000; // the controller's clock, in milliseconds

private:
    wxStringInputStream m_text;
    wxFileConfig m_config;
};

// A copy of the selected record asked to take address (DHCP when address is null).
NAS AskedToMove(Session& s, const char* address);
