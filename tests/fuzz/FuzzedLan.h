// A LAN of a few devices and strangers played from fuzz input into a controller that sees only
// bytes, with the rules it must keep whatever the order of the replies.
#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ByteString.h"
#include "ControllerSession.h"

// The input is a script of steps: a device answers (from either port, any number of times), a
// stranger answers as itself or beside a device it copies, a device moves, the clock moves on
// and the settle timer runs, the user discovers, picks a device, sends settings or a login, or
// a host sends bytes of the input's own. After every step the rules are checked:
// - "/xFerry/IP" only ever names an address the saved device answered from;
// - no login or settings go out while a stranger answers for the selected device in the same
//   round, and no settings with a password go out encrypted with a stranger's key;
// - a stranger's login answer never reaches the selected device;
// - the claims grow with the distinct replies heard, never with repeats;
// - the selected device is contested only after a stranger answered for it, after it moved on
//   its own between two of its answers to one discovery, or after settings went to it while
//   its record did not know where its ports are.
class FuzzedLan
{
public:
    FuzzedLan();
    ~FuzzedLan();

    // Plays the script; returns the first rule the controller broke (empty when none).
    std::string Play(const uint8_t* data, size_t size);

private:
    struct Host;
    class Script;

    void Answer(Script& in);
    void Impersonate(Script& in);
    void StrangerAnswers(Script& in);
    void SendSettings(Script& in);
    void Pick(Script& in);
    void Login();
    void SendBytes(Script& in);

    // A reply of one kind (0-6: Discover, Configuration, ConfigNetwork, WIZ_Config, Progress,
    // InitSystem, Auth) in the name of identity, listing the addresses first and second.
    ByteString Reply(const Host& identity, int kind, int version, uint32_t first, uint32_t second,
                     int detail, const Host& sender) const;
    void Receive(const ByteString& datagram, uint32_t from);
    // The host whose identity the selected record carries; null for none of ours.
    const Host* SelectedHost() const;
    bool IsOurs(const ByteString& datagram) const;
    void Check();
    void Break(const std::string& rule);

    std::vector<Host> m_hosts; // the saved device first, then another, two without identity,
                               // two strangers
    Session m_lan;
    unsigned m_round = 0;             // counts every request that may start a round
    std::vector<unsigned> m_copiedIn; // per host: the round a stranger last copied it in, + 1
    // Per host: the discovery it last answered in (+ 1), and whether anything happened that
    // makes a contest its due.
    std::vector<unsigned> m_answeredIn;
    std::vector<bool> m_mayBeContested;
    unsigned m_discovery = 0;         // counts the discoveries and queries
    const Host* m_dhcpMove = nullptr; // the host asked to take an address by DHCP, meanwhile
    std::set<std::pair<uint32_t, std::vector<unsigned char>>> m_heard; // distinct replies
    std::string m_broken;
};
