// A LAN of a few devices and strangers played from fuzz input into a controller that sees only
// bytes, with the rules it must keep whatever the order of the replies.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ByteString.h"
#include "ControllerSession.h"

// The input is a script of steps: a device answers (from either port, any number of times), a
// stranger answers as itself or copies a device (its MAC with a key of its own, its MAC and its
// key, or its NAS_ID with a MAC of its own; beside the device's answer or alone, at once or a
// minute later), a device moves, the clock moves on and the settle timer runs, the user
// discovers, picks a device, sends settings or a login, or a host sends bytes of the input's
// own. After every step the rules are checked:
// - a stranger is never an address the selected device is known at, its replies about the
//   device never count, and "/xFerry/IP" never becomes its address, with one exemption: a
//   stranger that copies the device's MAC and key (or sends a reply that carries no key, or any
//   key while the move's record was never heard) from a new address during an open DHCP move,
//   before the device answers from a new address, may be taken as the lease until the device
//   answers again (from a new address, one it is leaving, or after the move). A Discover or
//   Configuration reply is copied only beside the device's own answer in its round: alone it
//   is a device that is off, which nobody can tell;
// - settings never go out under a stranger's key, and no login or settings go out while a
//   stranger answers for the selected device in the same round (but the one taken as the lease);
// - no reachability test waits on an address the moving device is leaving;
// - the claims grow with the distinct replies heard, never with repeats;
// - the selected device is contested only after a stranger answered for it, after it moved on
//   its own between two of its answers to one discovery or elsewhere than settings of ours
//   asked, or after settings went to it while its record did not know where its ports are.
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
    struct Copy;

    void Answer(Script& in);
    void Impersonate(Script& in);
    void CopyDevice(Script& in);
    void Play(const Copy& copy);
    void StrangerAnswers(Script& in);
    void Move(Script& in);
    void Query(Script& in);
    void SendSettings(Script& in);
    void Pick(Script& in);
    void Login();
    void SendBytes(Script& in);

    // A reply of one kind (0-6: Discover, Configuration, ConfigNetwork, WIZ_Config, Progress,
    // InitSystem, Auth) in the name of identity, listing the addresses first and second, with
    // the strangers' key or the devices'.
    ByteString Reply(const Host& identity, int kind, int version, uint32_t first, uint32_t second,
                     int detail, const Host& sender, bool strangerKey) const;
    // Whether the controller claims a reply of the device of this kind for it (false for none),
    // and whether under its NAS_ID too.
    bool Claimed(const Host& device, int kind, int version, bool& underNasId) const;
    // A device's own reply: its claim, and a new address it takes during a DHCP move.
    void DeviceSends(const Host& device, int kind, int version, const ByteString& reply,
                     uint32_t from);
    // A stranger's reply; a reply about the selected device must not count unless the stranger
    // holds its lease.
    void StrangerSends(const Host& stranger, int kind, const ByteString& reply);
    void Receive(const ByteString& datagram, uint32_t from);
    // Whether a reply that concerns the selected device counts (it sets a result or reaches a
    // page) when received.
    bool Counts(const ByteString& datagram, uint32_t from);
    // The key the selected record is stored under; empty when it is in no list.
    wxString SelectedKey() const;
    // The host whose MAC the selected record has (the device whose NAS_ID it is stored under,
    // when that is a stranger's MAC); null for none of ours.
    const Host* SelectedHost() const;
    // Whether a stranger answered for the selected device in this round under an identity its
    // record is known by.
    bool CopiedInRound(const Host& selected) const;
    // Whether a new address may still be the moving device's DHCP lease.
    bool LeaseOpenFor(const Host& device) const;
    bool HoldsLease(const Host& stranger) const;
    bool IsOurs(const ByteString& datagram) const;
    void Check();
    void CheckSavedAddress();
    void Break(const std::string& rule);
    // With HDK_FUZZ_TRACE set, each step and datagram is told on standard error.
    void Note(const std::string& line) const;

    std::vector<Host> m_hosts; // the saved device first, then another, two without identity,
                               // two strangers
    Session m_lan;
    unsigned m_round = 0; // counts every request that may start a round
    // Per host: the round a stranger last copied it in (+ 1), by its MAC and by its NAS_ID.
    std::vector<unsigned> m_copiedIn;
    std::vector<unsigned> m_nasIdCopiedIn;
    // Per host: the discovery it last answered in (+ 1), and whether anything happened that
    // makes a contest its due.
    std::vector<unsigned> m_answeredIn;
    std::vector<bool> m_mayBeContested;
    unsigned m_discovery = 0; // counts the discoveries and queries
    // The controller's rounds (discoveries, queries, settings that went out), and per host the
    // round it was last claimed in (+ 1), under its MAC and under its NAS_ID.
    unsigned m_claimRound = 0;
    std::vector<unsigned> m_claimedIn;
    std::vector<unsigned> m_nasIdClaimedIn;
    // The selected device while settings of ours move it: the addresses it may answer from
    // without taking a new one, those it was asked to take, those it had and was not asked to
    // keep, since when a DHCP lease may be new (-1: no new one may be), and whether a new
    // address was taken as its lease.
    const Host* m_moving = nullptr;
    std::set<uint32_t> m_movingAt;
    std::set<uint32_t> m_movingAsked;
    std::set<uint32_t> m_leaving;
    int64_t m_leaseOpenSince = -1;
    bool m_leaseTaken = false;
    // Sent to a record never heard, the move knows no key until a reply with one is taken:
    // until then a reply with any key from a new address may be taken as the lease.
    bool m_moveKeyUnknown = false;
    // The stranger taken as the lease of a device, until the device answers again; and
    // whether it gave a key of its own while the move knew none, which, for all anyone can
    // tell, is the device's.
    const Host* m_lease = nullptr;
    const Host* m_leaseOf = nullptr;
    bool m_leaseGaveKey = false;
    // The strangers that answered for a device as its rival in a discovery reply.
    std::set<std::pair<const Host*, const Host*>> m_rivals;
    std::set<std::pair<uint32_t, std::vector<unsigned char>>> m_heard; // distinct replies
    std::string m_broken;
    const bool m_trace = std::getenv("HDK_FUZZ_TRACE") != nullptr;
};
