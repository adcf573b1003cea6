// Which hosts answer for which device, and when two of them answer for the same one.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include <wx/string.h>

// A device may move (a DHCP lease, new settings), so its replies are believed from wherever it
// answers. But any host can copy a device's identity into a reply: when replies for one device
// come from more than one host in one discovery round, or within a short time of each other,
// the device is contested and neither host is believed until a later round hears it from one
// host only. A device with two ports answers from its two addresses, which each of its replies
// lists: that is no contest.
class DeviceClaims
{
public:
    using Addresses = std::set<uint32_t>; // network byte order

    // Replies further apart than this, in different rounds, never contest each other; a reply
    // stands (is settled) once this long has passed without a rival.
    static const int64_t WINDOW_MS = 2000;

    // A round begins: a request went out that devices answer (a discovery, a query, settings).
    void NewRound() { ++m_round; }

    // A reply for the device known as identity came from sender at now (milliseconds) and
    // lists the addresses the device reports for itself. askedAt: when a request of ours asked
    // the device to go to sender (-1 when none did), so where it answered from before then
    // counts no longer. False when another host answers for the device: the reply must not be
    // taken.
    bool Hear(const wxString& identity, uint32_t sender, const Addresses& listed, int64_t askedAt,
              int64_t now);

    // The hosts that answer for the device while it is contested; empty when it is not.
    Addresses Rivals(const wxString& identity, int64_t now) const;

    // When the device was last heard (a reply taken or contesting); -1 when never.
    int64_t LastHeard(const wxString& identity) const;

private:
    struct Claim
    {
        uint32_t sender;
        Addresses listed;
        unsigned round;
        int64_t at;
    };
    struct Device
    {
        std::vector<Claim> claims; // the replies that may still contest a new one
        Addresses rivals;          // every host heard while contested
        bool contested = false;
        unsigned contestRound = 0;
        unsigned lastRound = 0; // of the last reply taken
        int64_t lastAt = -1;    // of the last reply, taken or contesting
    };

    // A contest is over once a later round heard the device from one host only and that
    // reply has stood for the window.
    static bool ContestOver(const Device& device, int64_t now);

    std::map<wxString, Device> m_devices;
    unsigned m_round = 0;
};
