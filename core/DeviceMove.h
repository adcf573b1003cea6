// A request that may move the selected device, while it is outstanding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <wx/string.h>

#include "ByteReader.h" // MACBytes
#include "DeviceClaims.h"

class NAS;

// Settings that may give the device another address (Configuration, ConfigNetwork, the
// wizard's apply step) were sent: whether it answers before or after it moves, the address it
// was at and the address it was asked to take are both its own, and with DHCP so is the one
// it then answers from.
class DeviceMove
{
public:
    // With DHCP, a new address is taken as the device's lease for no longer than the pages wait
    // for the device to answer its new settings (the network check page's wait).
    static const int64_t LEASE_WAIT_MS;

    // The device is sent request at now (milliseconds). A move of the same device that is still
    // open grows by it; one of another device ends.
    void Begin(const NAS& device, const NAS& request, int64_t now);
    void End();
    // The time is now: a DHCP lease not heard by the end of its wait is no longer looked for.
    void Expire(int64_t now);

    // Open, and about the device with this MAC.
    bool Moves(const MACBytes& device) const { return device != MACBytes{} && device == m_device; }
    // A reply from sender carrying this key (empty: none) may be the moving device's: its key
    // does not change while it moves. Sent to a record never heard, any key may be its own
    // until a reply of it was taken, and then from where it may answer or from the sender of
    // that first reply; the move learns the key from the first reply with one taken from there
    // (Keyed). A key learned from a first reply that came from elsewhere is not yet known
    // (KnowsKey): a reply with another key contests it.
    bool IsOwnKey(uint32_t sender, const wxString& key) const
    {
        return key.empty() || key == m_key ||
               (m_key.empty() && (MayAnswerFrom(sender) || !m_heard || sender == m_firstHeard));
    }
    bool KnowsKey() const { return !m_key.empty() && !m_keyUnsure; }
    void Keyed(uint32_t sender, const wxString& key)
    {
        if (!m_key.empty() || key.empty() || !(MayAnswerFrom(sender) || sender == m_firstHeard))
            return;
        m_key = key;
        m_keyUnsure = !MayAnswerFrom(sender);
        if (sender == m_held)
            m_heldKey = key;
    }
    // The device may answer from sender while it moves (another host answering for it in the
    // same round still contests it). A DHCP lease counts once Heard took it.
    bool MayAnswerFrom(uint32_t sender) const { return m_where.own.count(sender) != 0; }
    const DeviceClaims::Move& Where() const { return m_where; }
    // The device was asked to take address.
    bool Asks(uint32_t address) const { return m_asked.count(address) != 0; }
    // The addresses it was known at and asked to take, but a lease held: the ports a reply of
    // it names, when the reply gives none of its own.
    DeviceClaims::Addresses Known() const;
    // A reply of the device with this MAC comes from sender and lists these addresses. Once a
    // new address was taken as its lease, a reply that does not list the lease as its other
    // port, from an address it had and was not asked to keep, from anywhere once the move is
    // over, or, once taken (no other host answering for it in its round), from an address the
    // move does not know, shows the lease was another host's, which then answers for it beside
    // the device. Returns that address (no longer one the device may answer from), or 0. Heard
    // from the lease itself once the move is over, the lease is the device's.
    uint32_t Answers(const MACBytes& device, uint32_t sender, const DeviceClaims::Addresses& listed,
                     bool taken);
    // A reply naming the device with this MAC comes from sender with this key. When the lease
    // taught the key the move knows (or, the move over, gave one), another key shows one of
    // the two is not the device; a lease that gave none ends by a reply with a key from
    // elsewhere once the move is over, or while the move knows none and the reply comes from
    // an address the move does not keep the device at. Then the lease is no longer believed.
    // Returns the lease dropped, or 0.
    uint32_t Disowns(const MACBytes& device, uint32_t sender, const wxString& key);
    // The key the lease last dropped had taught the move (empty: none): nothing is encrypted
    // with it any more.
    const wxString& Taught() const { return m_taught; }
    // A reply of the moving device was heard under identity (the key of the maps it is
    // stored under): the device is known by it while it moves, beside those its record gives
    // (at most MAX_NAMES of them).
    static constexpr size_t MAX_NAMES = 4;
    void Names(const wxString& identity);
    const std::vector<wxString>& Names() const { return m_names; }
    // The address taken as the lease and not yet settled (0: none), and the device whose lease
    // was last taken (zeros: none).
    uint32_t Held() const { return m_held; }
    const MACBytes& HeldBy() const { return m_heldBy; }
    // A reply of the device was taken from sender: a new address is its lease, and no further
    // one is.
    void Heard(uint32_t sender);
    // An address the device had and was not asked to keep: a reply that still names it may
    // have been sent before the device moved, so a test there may only wait out its time.
    bool Leaves(uint32_t address) const { return m_left.count(address) != 0; }

    // The addresses a record gives for the device's ports.
    static DeviceClaims::Addresses AddressesOf(const NAS& record);

private:
    // The lease held is another host's: returns it, no longer an address of the device.
    uint32_t DropHeld();

    MACBytes m_device{}; // of the device that moves; zeros while no move is open
    wxString m_key;      // the key it had when the move began
    wxString m_taught;   // the key the lease last dropped had given
    int64_t m_leaseWaitEnds = 0;
    DeviceClaims::Move m_where;
    bool m_heard = false;      // a reply of it was taken while it moves
    uint32_t m_firstHeard = 0; // the sender of the first one
    bool m_keyUnsure = false;  // m_key was learned from it, not from where it may answer
    uint32_t m_lease = 0;      // the new address taken as its DHCP lease; 0 while none was
    // The last lease taken and the device's MAC, kept after the move until the device answers.
    uint32_t m_held = 0;
    MACBytes m_heldBy{};
    wxString m_heldKey; // the key its holder taught the move; empty when none
    DeviceClaims::Addresses m_asked;
    DeviceClaims::Addresses m_left;
    std::vector<wxString> m_names;
};
