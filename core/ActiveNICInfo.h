// The adapter the controller talks through.
#pragma once

#include <cstdint>

#include <wx/string.h>

#include "ByteReader.h" // MACBytes

class NICInfo;

// Its MAC goes into every request header, its address and mask into the Discover request.
class ActiveNICInfo
{
public:
    // Empty texts and the MAC "aaaaaa" until an adapter is selected.
    ActiveNICInfo();

    // Takes over the adapter's MAC, address, mask, gateway and DNS servers.
    void Assign(const NICInfo& nic);

    wxString GetIP() const { return m_IP; }
    wxString GetMask() const { return m_mask; }
    const MACBytes& GetMAC() const { return m_MAC; }
    wxString GetGateway() const { return m_gateway; }
    wxString GetDNS1() const { return m_DNS1; }
    wxString GetDNS2() const { return m_DNS2; }

    // The address as a value in network byte order; all bits set when the text is not a
    // dotted quad.
    uint32_t GetIPAddr() const;
    uint32_t GetMaskAddr() const;
    uint32_t GetDNS1Addr() const;
    uint32_t GetDNS2Addr() const;

private:
    wxString m_IP;
    wxString m_mask;
    MACBytes m_MAC{};
    wxString m_gateway;
    wxString m_DNS1;
    wxString m_DNS2;
};
