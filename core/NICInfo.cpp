// One network adapter of the PC, built from the platform's adapter list.
#include "NICInfo.h"

#include <cstring>

#include "NetAdapterList.h"

NICInfo::NICInfo() = default;

NICInfo::NICInfo(const NetAdapter& adapter)
    : m_name(adapter.name), m_index(adapter.index), m_IP(adapter.ip), m_mask(adapter.mask),
      m_gateway(adapter.gateway), m_DNS1(adapter.dns1), m_DNS2(adapter.dns2),
      m_description(adapter.description)
{
    std::memcpy(m_MAC.data(), adapter.mac, m_MAC.size());
}

bool NICInfo::IsUsable() const
{
    return m_IP != "0.0.0.0" && m_IP != "127.0.0.1";
}
