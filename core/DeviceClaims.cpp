// Which hosts answer for which device, and when two of them answer for the same one.
#include "DeviceClaims.h"

#include <algorithm>

bool DeviceClaims::ContestOver(const Device& device, int64_t now)
{
    return device.lastRound > device.contestRound && now - device.lastAt >= WINDOW_MS;
}

bool DeviceClaims::Hear(const wxString& identity, uint32_t sender, const Addresses& listed,
                        int64_t askedAt, int64_t now)
{
    Device& device = m_devices[identity];
    if (device.contested && ContestOver(device, now)) {
        device.contested = false;
        device.rivals.clear();
    }
    auto& claims = device.claims;
    // A reply of an earlier round counts only within the window; one from where the device
    // was before it was asked to move counts no longer (a host that answered for it since
    // still does).
    claims.erase(std::remove_if(claims.begin(), claims.end(),
                                [&](const Claim& claim) {
                                    return (claim.round != m_round &&
                                            now - claim.at >= WINDOW_MS) ||
                                           (claim.at < askedAt && listed.count(claim.sender) == 0);
                                }),
                 claims.end());

    Addresses against;
    for (const Claim& claim : claims)
        if (claim.sender != sender &&
            (claim.listed.count(sender) == 0 || listed.count(claim.sender) == 0))
            against.insert(claim.sender);
    claims.push_back(Claim{sender, listed, m_round, now});
    device.lastAt = now;
    if (against.empty()) {
        device.lastRound = m_round;
        return true;
    }
    device.contested = true;
    device.contestRound = m_round;
    device.rivals.insert(against.begin(), against.end());
    device.rivals.insert(sender);
    return false;
}

DeviceClaims::Addresses DeviceClaims::Rivals(const wxString& identity, int64_t now) const
{
    const auto found = m_devices.find(identity);
    if (found == m_devices.end() || !found->second.contested ||
        ContestOver(found->second, now))
        return Addresses();
    return found->second.rivals;
}

int64_t DeviceClaims::LastHeard(const wxString& identity) const
{
    const auto found = m_devices.find(identity);
    return found == m_devices.end() ? -1 : found->second.lastAt;
}
