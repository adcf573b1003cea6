// One network adapter of the PC, as the controller lists it.
#pragma once

#include <wx/string.h>

#include "ByteReader.h" // MACBytes

struct NetAdapter;

// An Ethernet or wireless adapter; every address is dotted-quad text.
class NICInfo
{
public:
    NICInfo();
    explicit NICInfo(const NetAdapter& adapter);

    wxString GetName() const { return m_name; }
    unsigned GetIndex() const { return m_index; }
    wxString GetIP() const { return m_IP; }
    wxString GetMask() const { return m_mask; }
    const MACBytes& GetMAC() const { return m_MAC; }
    wxString GetGateway() const { return m_gateway; }
    wxString GetDNS1() const { return m_DNS1; }
    wxString GetDNS2() const { return m_DNS2; }
    wxString GetDescription() const { return m_description; }

    // True when the adapter has an address the program can talk through (neither
    // "0.0.0.0" nor "127.0.0.1").
    bool IsUsable() const;

private:
    wxString m_name;
    unsigned m_index = 0;
    wxString m_IP;
    wxString m_mask;
    MACBytes m_MAC{};
    wxString m_gateway;
    wxString m_DNS1;
    wxString m_DNS2;
    wxString m_description;
};
