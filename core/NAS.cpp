// NAS: the record of one storage device.
#include "NAS.h"

#include "Base64.h"
#include "InetAddress.h"
#include "WireText.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include <wx/intl.h>

wxString MACToText(const MACBytes& b)
{
    // Lower-case hex pairs joined by ':', 17 characters, the form ParseMACText reads back.
    return wxString::Format("%02x:%02x:%02x:%02x:%02x:%02x", b[0], b[1], b[2], b[3], b[4], b[5]);
}

NAS::NAS() {}

NAS::NAS(const NAS& other)
{
    CopyFrom(other);
    // A copy takes m_result, which operator= leaves alone, and starts with m_isWireless at 0
    // rather than the source's value.
    m_result = other.m_result;
    m_isWireless = 0;
    // The second port's address and MAC come along only from a two-port record; otherwise they
    // stay as the default constructor leaves them.
    if (other.m_deviceNum == 2) {
        m_ip2 = other.m_ip2;
        m_mac2 = other.m_mac2;
    }
}

NAS& NAS::operator=(const NAS& other)
{
    if (this == &other)
        return *this;
    // A reply that lists one port keeps the second port known from before, unless another
    // host answered for the device since: that port may be the other host's.
    const bool replacePorts = other.m_deviceNum == 2 || !m_contestedBy.empty();
    // replacePorts had to be decided before this call, which overwrites m_contestedBy with the
    // source's value. Example: a record knowing a second IP that gets a one-port reply keeps that
    // IP if m_contestedBy is empty, and takes the reply's IP otherwise.
    CopyFrom(other);
    m_isWireless = other.m_isWireless;
    if (replacePorts) {
        m_ip2 = other.m_ip2;
        m_mac2 = other.m_mac2;
    }
    return *this;
}

NAS::~NAS() {}

// Shared by the copy constructor and operator=; m_result, m_isWireless, m_ip2 and m_mac2 are not
// copied here, so each caller decides on them.
void NAS::CopyFrom(const NAS& o)
{
    m_replySocket = o.m_replySocket;
    m_hostname = o.m_hostname;
    m_mac1 = o.m_mac1;
    m_webHost = o.m_webHost;
    m_ip1 = o.m_ip1;
    m_mask1 = o.m_mask1;
    m_mask2 = o.m_mask2;
    m_gateway1 = o.m_gateway1;
    m_gateway2 = o.m_gateway2;
    m_dns1 = o.m_dns1;
    m_dns2 = o.m_dns2;
    m_rank1 = o.m_rank1;
    m_rank2 = o.m_rank2;
    m_status = o.m_status;
    m_dhcp = o.m_dhcp;
    m_dhcp2 = o.m_dhcp2;
    m_dnsAuto = o.m_dnsAuto;
    m_firmwareVersion = o.m_firmwareVersion;
    m_modelID = o.m_modelID;
    m_url = o.m_url;
    m_key = o.m_key;
    m_adminPassword = o.m_adminPassword;
    m_task = o.m_task;
    m_deviceNum = o.m_deviceNum;
    m_webPort = o.m_webPort;
    m_dualPortMode = o.m_dualPortMode;
    m_nasID = o.m_nasID;
    m_pppoeEnable = o.m_pppoeEnable;
    m_pppoeIP = o.m_pppoeIP;
    m_pppoeUser = o.m_pppoeUser;
    m_pppoePassword = o.m_pppoePassword;
    m_pppoeDNS = o.m_pppoeDNS;
    m_pppoeMask = o.m_pppoeMask;
    m_initHDD = o.m_initHDD;
    m_hddExist = o.m_hddExist;
    m_newAdminPassword = o.m_newAdminPassword;
    m_isAdmin = o.m_isAdmin;
    m_tzCity = o.m_tzCity;
    m_tzData = o.m_tzData;
    m_curDate = o.m_curDate;
    m_curTime = o.m_curTime;
    m_volDevNode = o.m_volDevNode;
    m_volDisk = o.m_volDisk;
    m_volInterface = o.m_volInterface;
    m_volFSType = o.m_volFSType;
    m_volRAIDType = o.m_volRAIDType;
    m_addedUsers = o.m_addedUsers;
    m_shares = o.m_shares;
    m_hdAmount = o.m_hdAmount;
    m_totalVolSize = o.m_totalVolSize;
    m_totalUsedSize = o.m_totalUsedSize;
    m_disk1Size = o.m_disk1Size;
    m_disk2Size = o.m_disk2Size;
    m_ftpPort = o.m_ftpPort;
    m_authToken = o.m_authToken;
    m_contestedBy = o.m_contestedBy;
}

wxString NAS::GetMAC1Text() const
{
    return MACToText(m_mac1);
}

void NAS::SetMAC2(const unsigned char mac[6])
{
    // Copies exactly six bytes; the caller's array must hold at least that many.
    std::memcpy(m_mac2.data(), mac, 6);
}

wxString NAS::GetMAC2Text() const
{
    return MACToText(m_mac2);
}

void NAS::SetNASID(const unsigned char id[6])
{
    std::memcpy(m_nasID.data(), id, 6);
}

wxString NAS::GetNASIDText() const
{
    return MACToText(m_nasID);
}

uint32_t NAS::GetIP1Addr() const
{
    // The stored text is parsed on each call, so an empty or malformed text gives INADDR_ALL_ONES.
    return InetAddr(m_ip1);
}
uint32_t NAS::GetIP2Addr() const
{
    return InetAddr(m_ip2);
}
uint32_t NAS::GetMask1Addr() const
{
    return InetAddr(m_mask1);
}
uint32_t NAS::GetMask2Addr() const
{
    return InetAddr(m_mask2);
}
uint32_t NAS::GetGateway1Addr() const
{
    return InetAddr(m_gateway1);
}
uint32_t NAS::GetGateway2Addr() const
{
    return InetAddr(m_gateway2);
}
uint32_t NAS::GetDNS1Addr() const
{
    return InetAddr(m_dns1);
}
uint32_t NAS::GetDNS2Addr() const
{
    return InetAddr(m_dns2);
}

void NAS::SetMask2Addr(uint32_t networkOrder)
{
    // Stored as dotted-quad text; the getters read it back through InetAddr.
    m_mask2 = InetNtoa(networkOrder);
}
void NAS::SetGateway2Addr(uint32_t networkOrder)
{
    m_gateway2 = InetNtoa(networkOrder);
}
void NAS::SetPPPoEIPAddr(uint32_t networkOrder)
{
    m_pppoeIP = InetNtoa(networkOrder);
}
void NAS::SetPPPoEDNSAddr(uint32_t networkOrder)
{
    m_pppoeDNS = InetNtoa(networkOrder);
}
void NAS::SetPPPoEMaskAddr(uint32_t networkOrder)
{
    m_pppoeMask = InetNtoa(networkOrder);
}

void NAS::SetFirmwareVersion(const std::string& text)
{
    // Reply items arrive as wire bytes; FromWire turns them into the record's text.
    m_firmwareVersion = FromWire(text);
}
void NAS::SetModelID(const std::string& text)
{
    m_modelID = FromWire(text);
}
void NAS::SetURL(const std::string& text)
{
    m_url = FromWire(text);
}
void NAS::SetTaskText(const std::string& text)
{
    m_task = FromWire(text);
}
void NAS::SetWebPort(const std::string& text)
{
    m_webPort = FromWire(text);
}
void NAS::SetPPPoEUserText(const std::string& text)
{
    m_pppoeUser = FromWire(text);
}
void NAS::SetPPPoEPasswordText(const std::string& text)
{
    m_pppoePassword = FromWire(text);
}

void NAS::SetWebHost(const wxString& host)
{
    m_webHost = host;
    // The URL is rebuilt from the host each time, replacing any URL a reply has set.
    m_url = "http://" + host;
}

void NAS::SetKey(const std::string& text)
{
    // The key is kept as its received text; the decoding below leaves m_key unchanged.
    m_key = FromWire(text);

    std::vector<unsigned char> decoded(text.size());
    size_t count = Base64Decode(decoded.data(), decoded.size(), text);
    std::printf("encode key length:%u,%s\n", static_cast<unsigned>(text.size()), text.c_str());
    std::printf("decrypt key:%u):\n", static_cast<unsigned>(count));
    for (size_t i = 0; i < count; ++i)
        std::printf("%02X", decoded[i]); // two upper-case digits, no separators
    std::printf("\n");
    std::fflush(stdout);
}

void NAS::SetShares(const wxArrayString& shares)
{
    // An empty list keeps the shares known from before.
    if (!shares.IsEmpty())
        m_shares = shares;
}

wxString NAS::GetStatusText() const
{
    // Each label goes through translation, so the text depends on the active language.
    switch (m_status) {
    case NAS_CONFIGURING:
        return _("Configuring");
    case NAS_ONLINE:
        return _("Online");
    case NAS_CONFIG_FAILED:
        return _("Config Failed");
    case NAS_DOWN:
        return _("Down");
    case NAS_UNREACHABLE:
        return _("Unreachable");
    case NAS_UNINITIALIZED:
        return _("Uninitialized");
    case NAS_INITIALIZING:
        return _("Initializing");
    case NAS_NO_HARD_DISK:
        return _("No hard disk");
    case NAS_REBOOTING:
        return _("Rebooting");
    default:
        return wxString(); // 6, NAS_INVALID_FIRMWARE and unknown values
    }
}

void NAS::GetInfoText(wxString& text) const
{
    // Appends to text without clearing it, so several records can build up one text.
    text += _("Hostname:") + m_hostname + "\n";
    // Only a value of 1 gives a single IP line; 0, 2 or any other value lists both ports.
    if (m_deviceNum == 1)
        text += _("IP:") + m_ip1 + "\n";
    else {
        text += _("IP 1:") + m_ip1 + "\n";
        text += _("IP 2:") + m_ip2 + "\n";
    }
    text += _("Model ID:") + m_modelID + "\n";
    text += _("Firmware Version:") + m_firmwareVersion + "\n";
    text += _("Status:") + GetStatusText() + "\n";
}
