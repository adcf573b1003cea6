// A request that may move the selected device, while it is outstanding.
#include "DeviceMove.h"

#include <algorithm>

#include "InetAddress.h"
#include "NAS.h"
#include "PageWait.h"

const int64_t DeviceMove::LEASE_WAIT_MS = CHECKNET_WAIT_TICKS * 1000;

void DeviceMove::Begin(const NAS& device, const NAS& request, int64_t now)
{
    if (!Moves(device.m_mac1)) {
        End();
        m_key = device.GetKey();
    }
    m_device = device.m_mac1;

    const DeviceClaims::Addresses before = AddressesOf(device);
    if (request.m_dhcp != 0) {
        m_where.anyNew = m_lease == 0;
        m_leaseWaitEnds = now + LEASE_WAIT_MS;
    } else if (IsHostAddress(request.GetIP1Addr()))
        m_asked.insert(request.GetIP1Addr());
    if (request.m_dhcp2 == 0 && IsHostAddress(request.GetIP2Addr()))
        m_asked.insert(request.GetIP2Addr());

    m_where.own.insert(before.begin(), before.end());
    m_where.own.insert(m_asked.begin(), m_asked.end());
    m_left.insert(before.begin(), before.end());
    for (const uint32_t address : m_asked)
        m_left.erase(address);
}

DeviceClaims::Addresses DeviceMove::Known() const
{
    DeviceClaims::Addresses known = m_where.own;
    known.erase(m_lease);
    known.erase(m_held);
    return known;
}

uint32_t DeviceMove::Answers(const MACBytes& device, uint32_t sender,
                             const DeviceClaims::Addresses& listed, bool taken)
{
    if (m_held == 0 || device != m_heldBy)
        return 0;
    if (sender == m_held) {
        if (!Moves(device)) {
            m_held = 0;
            m_heldKey.clear();
        }
        return 0;
    }
    // A new address taken as the lease of a move opened since is one as well; so is, for a
    // reply taken, any the move does not know.
    const bool known = m_where.own.count(sender) != 0;
    const bool elsewhere = !known && (m_where.anyNew || taken);
    if (listed.count(m_held) != 0 || (Moves(device) && m_left.count(sender) == 0 && !elsewhere))
        return 0;
    return DropHeld();
}

uint32_t DeviceMove::Disowns(const MACBytes& device, uint32_t sender, const wxString& key)
{
    if (m_held == 0 || device != m_heldBy || sender == m_held || key.empty())
        return 0;
    const bool taught =
        !m_heldKey.empty() && key != m_heldKey && (!Moves(device) || m_key == m_heldKey);
    // A lease that gave no key ends once the move is over, or while the move knows none and
    // the reply comes from where the move does not keep the device.
    const bool kept = m_where.own.count(sender) != 0 && m_left.count(sender) == 0;
    const bool unkeyed = m_heldKey.empty() && (!Moves(device) || (m_key.empty() && !kept));
    return taught || unkeyed ? DropHeld() : 0;
}

uint32_t DeviceMove::DropHeld()
{
    const uint32_t held = m_held;
    // Settings sent since may have named it, copied from the record its holder's reply filled.
    m_where.own.erase(held);
    m_asked.erase(held);
    m_held = 0;
    m_taught = m_heldKey;
    m_heldKey.clear();
    // Neither the key it taught nor one another host gives is the device's now: the key is
    // learned again only where the device may answer.
    if (!m_taught.empty() && m_key == m_taught) {
        m_key.clear();
        m_keyUnsure = false;
        m_heard = true;
        m_firstHeard = 0;
    }
    return held;
}

void DeviceMove::Heard(uint32_t sender)
{
    if (!m_heard)
        m_firstHeard = sender;
    m_heard = true;
    if (!m_where.anyNew || m_where.own.count(sender) != 0)
        return;
    m_where.own.insert(sender);
    m_where.anyNew = false;
    m_lease = m_held = sender;
    m_heldBy = m_device;
    m_heldKey.clear();
}

void DeviceMove::Names(const wxString& identity)
{
    if (m_names.size() < MAX_NAMES &&
        std::find(m_names.begin(), m_names.end(), identity) == m_names.end())
        m_names.push_back(identity);
}

void DeviceMove::Expire(int64_t now)
{
    if (m_where.anyNew && now >= m_leaseWaitEnds)
        m_where.anyNew = false;
}

void DeviceMove::End()
{
    m_heard = false;
    m_firstHeard = 0;
    m_keyUnsure = false;
    m_lease = 0;
    m_device = MACBytes{};
    m_key.clear();
    m_where = DeviceClaims::Move();
    m_asked.clear();
    m_left.clear();
    m_names.clear();
}

DeviceClaims::Addresses DeviceMove::AddressesOf(const NAS& record)
{
    DeviceClaims::Addresses addresses;
    for (const uint32_t address : {record.GetIP1Addr(), record.GetIP2Addr()})
        if (IsHostAddress(address))
            addresses.insert(address);
    return addresses;
}
