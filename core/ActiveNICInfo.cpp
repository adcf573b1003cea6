// The adapter the controller talks through, with its addresses as protocol values.
#include "ActiveNICInfo.h"

#include "InetAddress.h"
#include "NICInfo.h"

ActiveNICInfo::ActiveNICInfo()
{
    m_MAC.fill('a');
}

// Nothing is checked here: a malformed address text is kept as it is and shows only as all bits
// set through the Get...Addr methods. The gateway has no numeric getter.
void ActiveNICInfo::Assign(const NICInfo& nic)
{
    m_MAC = nic.GetMAC();
    m_IP = nic.GetIP();
    m_mask = nic.GetMask();
    m_gateway = nic.GetGateway();
    m_DNS1 = nic.GetDNS1();
    m_DNS2 = nic.GetDNS2();
}

uint32_t ActiveNICInfo::GetIPAddr() const
{
    return InetAddr(m_IP);
}
uint32_t ActiveNICInfo::GetMaskAddr() const
{
    return InetAddr(m_mask);
}
uint32_t ActiveNICInfo::GetDNS1Addr() const
{
    return InetAddr(m_DNS1);
}
uint32_t ActiveNICInfo::GetDNS2Addr() const
{
    return InetAddr(m_DNS2);
}
