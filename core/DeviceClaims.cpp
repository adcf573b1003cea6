// Which hosts answer for which device, and when two of them answer for the same one.
#include "DeviceClaims.h"

const wxString DeviceClaims::NO_IDENTITY = "00:00:00:00:00:00";

bool DeviceClaims::ContestOver(const Device& device, int64_t now)
{
    // A later round heard the device: the first reply of a round is always taken.
    return device.claimsRound > device.contestRound && now - device.lastAt >= WINDOW_MS;
}

bool DeviceClaims::IsClaimed(const Device& device, uint32_t address)
{
    for (const auto& claim : device.claims)
        if (claim.first == address || claim.second.count(address) != 0)
            return true;
    return false;
}

bool DeviceClaims::SameDevice(uint32_t a, const Addresses& aListed, uint32_t b,
                              const Addresses& bListed, const Move* move)
{
    // Two ports: each reply lists the other's sender.
    if (aListed.count(b) != 0 && bListed.count(a) != 0)
        return true;
    if (move == nullptr)
        return false;
    const bool aOwn = move->own.count(a) != 0;
    const bool bOwn = move->own.count(b) != 0;
    // Where it was and where it was sent; with DHCP, one of them may be the new lease.
    return (aOwn && bOwn) || (move->anyNew && (aOwn || bOwn));
}

DeviceClaims::Verdict DeviceClaims::Hear(const std::vector<wxString>& identities, uint32_t sender,
                                         const Addresses& listed, const Move* move, int64_t now)
{
    Verdict verdict = Verdict::Taken;
    for (size_t i = 0; i < identities.size(); ++i) {
        const wxString& identity = identities[i];
        bool repeated = false;
        for (size_t j = 0; j < i; ++j)
            repeated = repeated || identities[j] == identity;
        if (identity.empty() || identity == NO_IDENTITY || repeated)
            continue;
        const Verdict one = HearOne(m_devices[identity], sender, listed, move, now);
        if (one == Verdict::NewRival || (one == Verdict::Rival && verdict == Verdict::Taken))
            verdict = one;
    }
    return verdict;
}

bool DeviceClaims::AddRival(Device& device, uint32_t rival)
{
    return device.rivals.size() < MAX_RIVALS && device.rivals.insert(rival).second;
}

DeviceClaims::Verdict DeviceClaims::HearOne(Device& device, uint32_t sender,
                                            const Addresses& listed, const Move* move, int64_t now)
{
    if (ContestOver(device, now)) {
        // The claims kept are those of the round that heard the device alone.
        for (const uint32_t rival : device.rivals)
            if (!IsClaimed(device, rival) && device.lost.size() < MAX_LOST)
                device.lost.insert(rival);
        device.rivals.clear();
    }
    if (device.claimsRound != m_round) {
        device.claims.clear(); // an earlier round's senders are where the device was
        device.unmoved.clear();
        device.claimsRound = m_round;
    }
    device.lastAt = now;
    // Contested in this round: every further sender joins the rivals (up to their bound), and
    // no claim is kept, so a flood costs no more per reply than the first.
    if (!device.rivals.empty() && device.contestRound == m_round)
        return AddRival(device, sender) ? Verdict::NewRival : Verdict::Rival;

    Addresses against;
    for (const auto& claim : device.claims)
        if (claim.first != sender &&
            !SameDevice(claim.first, claim.second, sender, listed,
                        device.unmoved.count(claim.first) != 0 ? nullptr : move))
            against.insert(claim.first);
    if (against.empty()) {
        // The claims kept are those of one device: a few addresses at most.
        device.claims[sender] = listed;
        if (move == nullptr)
            device.unmoved.insert(sender);
        device.lost.erase(sender);
        return Verdict::Taken;
    }
    device.claims.clear();
    device.unmoved.clear();
    device.contestRound = m_round;
    for (const uint32_t rival : against)
        AddRival(device, rival);
    AddRival(device, sender);
    return Verdict::NewRival; // the round is contested from this reply on
}

DeviceClaims::Addresses DeviceClaims::Rivals(const std::vector<wxString>& identities,
                                             int64_t now) const
{
    Addresses rivals;
    for (const wxString& identity : identities) {
        if (identity == NO_IDENTITY)
            continue;
        const auto found = m_devices.find(identity);
        if (found == m_devices.end() || ContestOver(found->second, now))
            continue;
        rivals.insert(found->second.rivals.begin(), found->second.rivals.end());
    }
    return rivals;
}

bool DeviceClaims::Lost(const std::vector<wxString>& identities, uint32_t sender, int64_t now) const
{
    for (const wxString& identity : identities) {
        const auto found = identity == NO_IDENTITY ? m_devices.end() : m_devices.find(identity);
        if (found == m_devices.end())
            continue;
        const Device& device = found->second;
        if (device.lost.count(sender) != 0 ||
            (ContestOver(device, now) && device.rivals.count(sender) != 0 &&
             !IsClaimed(device, sender)))
            return true;
    }
    return false;
}

int64_t DeviceClaims::LastHeard(const wxString& identity) const
{
    const auto found = m_devices.find(identity);
    return found == m_devices.end() ? -1 : found->second.lastAt;
}

size_t DeviceClaims::ClaimCount() const
{
    size_t count = 0;
    for (const auto& device : m_devices)
        count += device.second.claims.size();
    return count;
}
