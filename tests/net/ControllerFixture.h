// A controller on a simulated LAN: devices from the simulator, recording pages, captured log.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <wx/fileconf.h>
#include <wx/log.h>

#include "HPTController.h"
#include "RecordingPages.h"
#include "SimLan.h"

// Keeps every log message (and still shows it on standard error).
class LogCapture : public wxLog
{
public:
    LogCapture();
    ~LogCapture() override;
    size_t Count(const wxString& message) const;
    bool Has(const wxString& message) const { return Count(message) > 0; }

    std::vector<wxString> messages;

protected:
    void DoLogRecord(wxLogLevel level, const wxString& text, const wxLogRecordInfo& info) override;

private:
    wxLog* m_previous;
};

class ControllerFixture : public testing::Test
{
protected:
    void TearDown() override;

    // Brings up the devices of the scenario (JSON text) beside this process, which gets
    // the PC adapters, then makes the controller (adapters, pages, configuration, sockets).
    void StartLan(const std::string& scenario, int adapters = 1);
    // A fresh start of the program: new controller, empty configuration, new log.
    void MakeController();

    // Broadcasts a Discover and waits until count devices are listed in m_allDevices.
    bool DiscoverDevices(size_t count, int ms = 8000);

    // A bare host on the LAN (its own namespace and address) that sends what a test gives it.
    void AddRawHost(const std::string& ip, int segment = 1);
    // Waits until every port of the LAN's bridges forwards again after a link was taken
    // up or a host plugged in: until the kernel's deferred link work has run (late on a
    // busy machine), frames through that port are dropped.
    bool WaitForwarding(int ms = 20000);
    // Bytes waiting in this namespace's UDP sockets on the port, not yet read.
    static size_t QueuedUDPBytes(int port);
    void RawSendUDP(const std::vector<unsigned char>& bytes, const std::string& to);
    // Starts a one-connection TCP server on the raw host at port 50128 that writes the
    // chunks with a pause between them.
    void RawServeTCP(const std::vector<std::vector<unsigned char>>& chunks, int pauseMs);
    // Makes the raw host (at ip) play the device at deviceIp: it answers every Discover and
    // GetConfig with a copy of the device's reply that names its own address, delay seconds
    // after the request. Stops the one started before. options: impostor.py's ("--own-key" for
    // a key of its own, "--answer GetConfig" to answer queries only).
    void StartImpostor(const std::string& ip, const std::string& deviceIp, double delay,
                       const std::string& options = std::string());
    // What reached the impostor: the kind of every request it heard ("GetConfig", "Auth",
    // ...) and for every connection to its web port "http", or "connect" when nothing was
    // sent (the reachability test), in order.
    std::vector<std::string> ImpostorHeard() const;
    // The impostor's log entries, in order (see tests/support/impostor.py).
    std::vector<hdktest::SimJson> ImpostorLog() const;

    std::unique_ptr<hdktest::SimLan> m_lan;
    std::string m_rawNetns;
    std::string m_impostorLog;
    std::string m_impostorPid;
    std::string m_configPath;
    std::unique_ptr<LogCapture> m_log;
    std::unique_ptr<wxFileConfig> m_config;
    std::unique_ptr<HPTController> m_ctrl;
    RecordingPages m_pages;
};

// Runs a command line; true when it exits with 0.
bool RunCommand(const std::string& command);

// A reply packet built by hand: header (the PC adapter's MAC), block and text.
std::vector<unsigned char> HandPacket(unsigned char code, const std::string& mac,
                                      const std::vector<unsigned char>& block,
                                      const std::string& text, unsigned char version = 2);

// The number of files (sockets among them) this process has open.
size_t OpenFiles();

// The MAC every simulated PC adapter n (from 0) carries.
std::string PCAdapterMAC(int n = 0);
