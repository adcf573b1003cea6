// Which hosts answer for which device, and when two of them answer for the same one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include <wx/string.h>

// A device may move (a DHCP lease, new settings), so its replies are believed from wherever it
// answers. But any host can copy a device's identity into a reply: when replies for one device
// come from more than one host in one round (the replies to one request), the device is
// contested and neither host is believed until a later round hears it from one host only. An
// address heard in an earlier round and silent in this one is where the device was, not a
// rival. A device with two ports answers from its two addresses, which each of its replies
// lists; a device asked to move answers from where it was and where it was sent: neither is a
// contest.
class DeviceClaims
{
public:
    using Addresses = std::set<uint32_t>; // network byte order

    // A reply stands (is settled) once this long has passed without a rival; a contest is over
    // once a later round's reply has stood this long.
    static const int64_t WINDOW_MS = 2000;

    // The hosts kept for a contested device, at most: further ones contest it as well, unnamed.
    static constexpr size_t MAX_RIVALS = 64;

    // Replies that carry no identity name it so: the devices that send them share one slot
    // and never contest each other.
    static const wxString NO_IDENTITY;

    // Where a device that was asked to move may answer from: the addresses it had and those it
    // was asked to take, and with DHCP one more that nobody could know beforehand.
    struct Move
    {
        Addresses own;
        bool anyNew = false;
    };

    // A round begins: a request went out that devices answer (a discovery, a query, settings).
    void NewRound() { ++m_round; }

    // What a reply is to the device it names: taken; or, when another host answers for the
    // device in this round, not to be taken, and either the first to contest it in the round
    // or a host not named among its rivals before (NewRival), or one more (Rival).
    enum class Verdict { Taken, NewRival, Rival };

    // A reply for the device known under identities (its key and its MAC text; the same text
    // counts once) came from sender at now (milliseconds) and lists the addresses the device
    // reports for itself. move: where the device may answer from while a request of ours moves
    // it (null when none does).
    Verdict Hear(const std::vector<wxString>& identities, uint32_t sender, const Addresses& listed,
                 const Move* move, int64_t now);

    // The hosts that answer for the device while it is contested; empty when it is not.
    Addresses Rivals(const std::vector<wxString>& identities, int64_t now) const;

    // Whether sender answered for the device in a contest that is over, beside the host the
    // round that ended it heard. It is believed again once a later round hears it alone.
    bool Lost(const std::vector<wxString>& identities, uint32_t sender, int64_t now) const;

    // When the device was last heard (a reply taken or contesting); -1 when never.
    int64_t LastHeard(const wxString& identity) const;

    // The claims kept, over all devices: one per sender of a round, never one per reply.
    size_t ClaimCount() const;

private:
    struct Device
    {
        // Those of the last round the device was heard in, by sender: what each listed. None
        // when that round contested it.
        std::map<uint32_t, Addresses> claims;
        // The senders among them heard with no move of ours open for the device (a reply with
        // another key, say): the move does not make them the device.
        Addresses unmoved;
        unsigned claimsRound = 0;
        Addresses rivals; // the hosts heard while contested (MAX_RIVALS); none when it is not
        unsigned contestRound = 0;
        int64_t lastAt = -1; // of the last reply, taken or contesting
        Addresses lost;      // the rivals of contests that are over, but the device (MAX_LOST)
    };

    static constexpr size_t MAX_LOST = 256;

    // The device of the claims kept answers from address (a sender, or a port one of them lists).
    static bool IsClaimed(const Device& device, uint32_t address);
    // Whether one device may answer from both senders in one round.
    static bool SameDevice(uint32_t a, const Addresses& aListed, uint32_t b,
                           const Addresses& bListed, const Move* move);
    static bool ContestOver(const Device& device, int64_t now);
    Verdict HearOne(Device& device, uint32_t sender, const Addresses& listed, const Move* move,
                    int64_t now);
    // Names rival among the device's rivals, while they are fewer than MAX_RIVALS; true when it
    // was not named before.
    static bool AddRival(Device& device, uint32_t rival);

    std::map<wxString, Device> m_devices;
    unsigned m_round = 0;
};
