// The protocol controller: adapters, sockets, device maps, requests and reply dispatch.
#include "HPTController.h"

#include <algorithm>
#include <cstring>

#include <wx/config.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/socket.h>

#include "AuthPacket.h"
#include "AuthRespPacket.h"
#include "CheckNetPageReport.h"
#include "ConfigNetworkPacket.h"
#include "ConfigNetworkRespPacket.h"
#include "ConfigurationPacket.h"
#include "ConfigurationRespPacket.h"
#include "DevicePageReport.h"
#include "DeviceURL.h"
#include "DiscoverPacket.h"
#include "DiscoverRespPacket.h"
#include "GetConfigPacket.h"
#include "GoSetupPageReport.h"
#include "HPTSocketHandler.h"
#include "InetAddress.h"
#include "InitNetworkPageReport.h"
#include "InitSystemPacket.h"
#include "InitSystemRespPacket.h"
#include "InstallPageReport.h"
#include "MACText.h"
#include "NetAdapterList.h"
#include "OlderModels.h"
#include "ProgressPacket.h"
#include "TextHelpers.h"
#include "TopologyPageReport.h"
#include "WIZ_ConfigPacket.h"
#include "WIZ_ConfigRespPacket.h"

#include <sys/socket.h>

namespace {

const size_t MAX_PACKET = 4312;
const int TEST_CONNECTION_SECONDS = 10;
const int CONNECT_TCP_SECONDS = 60;
const unsigned short WEB_PORT = 80;
const unsigned short TCP_PORT = 50128;

// Releases a socket the way the toolkit wants it released.
void DestroySocket(wxSocketBase* socket)
{
    if (socket == nullptr)
        return;
    socket->Notify(false);
    socket->Destroy();
}

// Waits for a started connection without dispatching events: replies that arrive meanwhile
// are handled afterwards, in order. (The connection itself must start non-blocking, or the
// system's own time-out of two minutes would apply.)
void WaitForConnection(wxSocketClient& client, int seconds)
{
    const wxSocketFlags flags = client.GetFlags();
    client.SetFlags(flags | wxSOCKET_BLOCK);
    client.WaitOnConnect(seconds, 0);
    client.SetFlags(flags); // a blocking socket would report no input events
}

struct SocketDestroyer
{
    void operator()(wxSocketBase* socket) const { DestroySocket(socket); }
};

// The stage texts of the wizard's apply step, by the stage number of a Progress packet.
wxString StageText(int stage)
{
    switch (stage)
    {
    case 1: return _("Changing the password of admin...");
    case 2: return _("Setting the hostname...");
    case 3: return _("Setting time zone...");
    case 4: return _("Setting date/time...");
    case 5: return _("Deleting volume...");
    case 6: return _("Creating volume...");
    case 7: return _("Adding users...");
    default: return wxString();
    }
}

} // namespace

// ---------------------------------------------------------------- core and adapters

HPTController::HPTController()
    : m_initialSelected(new NAS())
{
    m_selected = m_initialSelected.get();
    m_pending = new NAS();
    g_SocketHandler.SetController(this);
    EnumerateNICs();
}

HPTController::~HPTController()
{
    if (g_SocketHandler.GetController() == this)
        g_SocketHandler.SetController(nullptr);
    if (m_tcpClient != nullptr)
        m_tcpClient->Close();
    DestroySocket(m_tcpClient);
    for (wxDatagramSocket* socket : m_udpSockets)
        DestroySocket(socket);
    delete m_pending;
}

void HPTController::EnumerateNICs()
{
    m_nics.clear();
    for (const NetAdapter& adapter : ListNetAdapters())
        m_nics.push_back(NICInfo(adapter));
}

int HPTController::SelectNIC(size_t index)
{
    if (index < m_nics.size())
        m_activeNIC.Assign(m_nics[index]);
    return OpenUDPSockets();
}

void InitNetwork(HPTController& controller)
{
    for (size_t i = 0; i < controller.m_nics.size(); ++i)
    {
        if (controller.m_nics[i].IsUsable())
        {
            controller.SelectNIC(i);
            return;
        }
    }
    wxLogError("Active NIC is 0");
}

int HPTController::OpenUDPSockets()
{
    for (const NICInfo& nic : m_nics)
    {
        if (!nic.IsUsable())
            continue;
        // Bound to the adapter's own address, a Linux socket never hears broadcasts: bind the
        // port on every address and tie the socket to the adapter instead.
        wxIPV4address local;
        local.AnyAddress();
        local.Service(m_port);
        wxDatagramSocket* socket =
            new wxDatagramSocket(local, wxSOCKET_NOWAIT | wxSOCKET_BROADCAST | wxSOCKET_REUSEADDR);
        if (socket->LastError() != wxSOCKET_NOERROR || !socket->IsOk())
        {
            wxLogMessage("Error at wxDatagramSocket(): %d", static_cast<int>(socket->LastError()));
            DestroySocket(socket);
            continue;
        }
        const std::string device = std::string(nic.GetName().utf8_str());
        if (!socket->SetOption(SOL_SOCKET, SO_BINDTODEVICE, device.c_str(),
                               static_cast<int>(device.size() + 1)))
        {
            wxLogMessage("Error at wxDatagramSocket(): %d", static_cast<int>(wxSOCKET_OPTERR));
            DestroySocket(socket);
            continue;
        }
        socket->Notify(false);
        socket->SetNotify(wxSOCKET_INPUT_FLAG);
        socket->SetEventHandler(g_SocketHandler, SOCKET_ID_UDP);
        m_udpSockets.push_back(socket);
    }
    return 0;
}

void HPTController::SendOn(wxDatagramSocket* socket, const unsigned char* bytes, size_t count)
{
    wxIPV4address broadcast;
    broadcast.BroadcastAddress();
    broadcast.Service(m_port);
    if (m_listening.insert(socket).second)
    {
        // A datagram that came in while the socket reported nothing would keep it deaf until
        // read; nothing that arrived before our first request was asked for.
        unsigned char stale[MAX_PACKET];
        wxIPV4address sender;
        for (int i = 0; i < 256; ++i)
        {
            socket->RecvFrom(sender, stale, sizeof stale);
            if (socket->LastCount() == 0)
                break;
        }
    }
    socket->Notify(true);
    socket->SendTo(broadcast, bytes, static_cast<wxUint32>(count));
}

void HPTController::Broadcast(const unsigned char* bytes, size_t count)
{
    for (wxDatagramSocket* socket : m_udpSockets)
        SendOn(socket, bytes, count);
}

// ---------------------------------------------------------------- discovery

void HPTController::SendDiscover()
{
    for (NAS* record : m_wiredDevices)
        record->m_status = NAS_DOWN;
    for (NAS* record : m_wirelessDevices)
        record->m_status = NAS_DOWN;

    DiscoverPacket packet;
    if (packet.Encode(m_activeNIC.GetMAC(), m_activeNIC.GetIPAddr(), m_activeNIC.GetMaskAddr()) == ENCODE_OK)
        Broadcast(packet.GetBuffer(), packet.GetLength());
}

void HPTController::SendGetConfig()
{
    GetConfigPacket packet;
    if (packet.Encode(m_activeNIC.GetMAC(), *m_selected) == ENCODE_OK)
        Broadcast(packet.GetBuffer(), packet.GetLength());
}

bool HPTController::IsSenderOurs(const unsigned char* header) const
{
    for (const NICInfo& nic : m_nics)
        if (std::memcmp(nic.GetMAC().data(), header + 4, 6) == 0)
            return true;
    return false;
}

void HPTController::OnUDPInput(wxSocketBase* socket)
{
    wxDatagramSocket* udp = nullptr;
    for (wxDatagramSocket* own : m_udpSockets)
        if (own == socket)
            udp = own;
    if (udp == nullptr)
        return;

    unsigned char buffer[MAX_PACKET];
    wxIPV4address sender;
    udp->RecvFrom(sender, buffer, sizeof buffer);
    const size_t received = udp->LastCount();
    if (received == 0)
        return; // nothing was waiting after all

    const int code = HPTPacket::PeekPcode(buffer, received);
    wxLogMessage("pcode is %d", code);
    if (code < 0 || !IsSenderOurs(buffer))
        return;
    // Never decode past what arrived: a header that declares more than that is cut to it.
    const size_t declared = (static_cast<size_t>(buffer[10]) << 8) | buffer[11];
    const size_t count = std::min(declared, received);

    switch (code)
    {
    case PCODE_DISCOVER_RESP: OnDiscoverReply(udp, buffer, count); break;
    case PCODE_CONFIGURATION_RESP: OnConfigurationReply(buffer, count); break;
    case PCODE_CONFIG_NETWORK_RESP: OnConfigNetworkReply(buffer, count); break;
    case PCODE_INIT_SYSTEM_RESP: OnInitSystemReply(buffer, count, false); break;
    case PCODE_PROGRESS: OnProgress(buffer, count); break;
    case PCODE_AUTH_RESP: OnAuthReply(buffer, count); break;
    case PCODE_WIZ_CONFIG_RESP: OnWizConfigReply(buffer, count); break;
    default: break; // our own requests heard back, and codes the program does not handle
    }
}

wxString HPTController::DeviceKey(NAS& record, int version, bool& chooseAddress)
{
    chooseAddress = false;
    if (version == 1)
    {
        const wxString model = record.GetModelID();
        if ((model == "HDX-4401" || model == "QR-HUB4") && record.GetIP1() == "0.0.0.0")
        {
            record.SetWebHost(record.GetIP2());
            return record.GetMAC2Text();
        }
        record.SetWebHost(record.GetIP1());
        return record.GetMAC1Text();
    }
    chooseAddress = version == 2;
    return record.GetNASIDText();
}

NASHashMap& HPTController::MapFor(const NAS& record)
{
    return record.m_isWireless ? m_wirelessDevices : m_wiredDevices;
}

void HPTController::OnDiscoverReply(wxDatagramSocket* socket, const unsigned char* bytes, size_t count)
{
    NAS record;
    DiscoverRespPacket packet;
    if (!packet.Decode(bytes, count, record))
        return;
    record.m_replySocket = socket;

    bool chooseAddress = false;
    const wxString key = DeviceKey(record, packet.GetVersion(), chooseAddress);
    NAS& all = m_allDevices.Store(key, record);
    if (chooseAddress)
        ChooseDeviceAddress(record);
    NAS& listed = MapFor(record).Store(key, record);

    if (TestConnection(record))
    {
        all.m_status = NAS_ONLINE;
        listed.m_status = NAS_ONLINE;
    }
    else
    {
        all.m_status = NAS_UNREACHABLE;
    }

    if (m_topologyPage != nullptr)
        m_topologyPage->UpdateDeviceSlots();

    if (IsSavedDevice(record))
        RefreshSavedDevice(record);

    LogRecord(record);
}

bool HPTController::IsSavedDevice(const NAS& record) const
{
    if (m_config == nullptr || !m_config->HasGroup("/Selected"))
        return false;
    wxString text;
    unsigned char saved[6];
    if (!m_config->Read("/Selected/MAC1", &text) || !ParseMACText(text, saved))
        return false;
    return std::memcmp(saved, record.m_mac1.data(), 6) == 0;
}

void HPTController::RefreshSavedDevice(const NAS& record)
{
    *m_selected = record;
    if (TestConnection(*m_selected))
        m_selected->m_status = NAS_ONLINE;
    if (m_devicePage != nullptr)
        m_devicePage->RepaintDevicePage();

    wxString shares;
    if (m_config->Read("/xFerry/ShareList", &shares))
    {
        // Every item ends with ';'; what follows the last one is not an item.
        size_t start = 0;
        for (size_t end = shares.find(';'); end != wxString::npos; end = shares.find(';', start))
        {
            m_selected->AddShare(shares.Mid(start, end - start));
            start = end + 1;
        }
    }
    m_config->Write("/xFerry/IP", m_selected->GetIP1());
    m_config->Flush();
}

void HPTController::LogRecord(const NAS& record) const
{
    wxLogMessage("----------------------------");
    wxLogMessage("ModelID=%s", record.GetModelID());
    wxLogMessage("hostname=%s", record.GetHostname());
    wxLogMessage("ip1=%s", record.GetIP1());
    wxLogMessage("ip2=%s", record.GetIP2());
    wxLogMessage("mask1=%s", record.GetMask1());
    wxLogMessage("mask2=%s", record.GetMask2());
    wxLogMessage("gw1=%s", record.GetGateway1());
    wxLogMessage("gw2=%s", record.GetGateway2());
    wxLogMessage("mac1=%s", record.GetMAC1Text());
    wxLogMessage("mac2=%s", record.GetMAC2Text());
    wxLogMessage("Status of %s is %s", record.GetURL(), record.GetStatusText());
}

void HPTController::OnConfigurationReply(const unsigned char* bytes, size_t count)
{
    NAS record;
    ConfigurationRespPacket packet;
    if (!packet.Decode(bytes, count, record))
        return;

    bool chooseAddress = false;
    const wxString key = DeviceKey(record, packet.GetVersion(), chooseAddress);
    if (chooseAddress)
        ChooseDeviceAddress(record);
    NAS& all = m_allDevices.Store(key, record);
    NAS& listed = MapFor(record).Store(key, record);

    if (record.m_status != NAS_CONFIG_FAILED && TestConnection(record))
    {
        all.m_status = NAS_ONLINE;
        listed.m_status = NAS_ONLINE;
    }

    if (IsOlderModelID(record.GetModelID()))
        SendDiscover();
    else
        SendGetConfig();

    if (m_topologyPage != nullptr)
        m_topologyPage->UpdateDeviceSlots();
}

void HPTController::OnConfigNetworkReply(const unsigned char* bytes, size_t count)
{
    if (m_acceptNetworkReply == 0)
        return;
    // The reply's record lives for this call only: the pages read it while they are called.
    NAS record;
    ConfigNetworkRespPacket packet;
    if (!packet.Decode(bytes, count, record))
        return;

    const bool failed = record.m_status == NAS_CONFIG_FAILED;
    const wxString task = record.GetTask();
    if (task == "NetworkSetting")
    {
        if (m_initNetworkPage == nullptr)
            return;
        if (failed)
        {
            m_initNetworkPage->ShowConnectionFail();
            return;
        }
        const wxString key = record.GetMAC1Text();
        m_allDevices.Store(key, record);
        MapFor(record).Store(key, record);
        m_initNetworkPage->UploadToolpack(record);
    }
    else if (task == "ToolPackTransfer")
    {
        if (m_initNetworkPage == nullptr)
            return;
        if (failed)
            m_initNetworkPage->ShowConnectionFail();
        else
            m_initNetworkPage->ShowFirmwarePage(record.m_initHDD != 0);
    }
    else if (task == "WizardNetworkSetting")
    {
        if (m_checkNetPage == nullptr)
            return;
        if (failed)
            m_checkNetPage->OnNetworkSetFailed();
        else
            m_checkNetPage->OnNetworkSetDone(record);
    }
}

void HPTController::OnInitSystemReply(const unsigned char* bytes, size_t count, bool overTCP)
{
    NAS record;
    InitSystemRespPacket packet;
    if (!packet.Decode(bytes, count, record))
        return;

    const wxString task = record.GetTask();
    if (record.m_status == NAS_INVALID_FIRMWARE)
    {
        if (overTCP)
            wxLogMessage("OnInvalidFirmware");
        if (m_installPage != nullptr)
            m_installPage->OnInvalidFirmware();
    }
    else if (record.m_status == NAS_INITIALIZING && task == "InitHDD")
    {
        if (overTCP)
            wxLogMessage("OnInitHDDDone");
        if (m_installPage != nullptr)
            m_installPage->OnInitHDDDone();
    }
    else if (record.m_status == NAS_INITIALIZING && task == "InstallFirmware")
    {
        if (overTCP)
            wxLogMessage("InstalFirmware, OnTaskProgress");
        if (m_installPage != nullptr)
            m_installPage->OnTaskProgress(100);
        if (overTCP && m_tcpClient != nullptr)
            m_tcpClient->Close();
    }
}

void HPTController::OnProgress(const unsigned char* bytes, size_t count)
{
    NAS record;
    ProgressPacket packet;
    unsigned char percent = 0;
    unsigned char stage = 0;
    if (!packet.Decode(bytes, count, record, percent, stage))
        return;
    wxLogMessage("progPercent=%d", static_cast<int>(percent));

    // The gauges run from 0 to 100; a device may report more.
    const int shown = std::min<int>(percent, 100);
    if (m_selected->GetModelID() == "HDX310")
    {
        if (m_installPage != nullptr)
            m_installPage->OnTaskProgress(shown);
        return;
    }
    if (m_goSetupPage == nullptr)
        return;
    m_goSetupPage->SetGauge(shown);
    m_goSetupPage->SetStatusText(StageText(stage));
    m_goSetupPage->ResetTicks();
}

void HPTController::OnAuthReply(const unsigned char* bytes, size_t count)
{
    NAS record;
    AuthRespPacket packet;
    if (!packet.Decode(bytes, count, record))
        return;
    m_selected->SetShares(record.GetShares()); // an empty list leaves the shares as they are
    m_selected->m_result = record.m_result;
    m_selected->m_isAdmin = record.m_isAdmin;
}

void HPTController::OnWizConfigReply(const unsigned char* bytes, size_t count)
{
    NAS record;
    WIZ_ConfigRespPacket packet;
    if (!packet.Decode(bytes, count, record))
        return;
    m_selected->m_result = record.m_result;
}

bool HPTController::TestConnection(NAS& record)
{
    const wxString url = record.GetURL();
    const wxString host = HostOfURL(url);
    uint32_t hostAddr = 0;
    // Only a real device address is tried: on Linux a connection to 0.0.0.0 reaches this PC.
    if (!ParseDottedQuad(std::string(host.ToAscii()), hostAddr) || hostAddr == 0 ||
        hostAddr == INADDR_ALL_ONES)
    {
        wxLogMessage("TestConnection() can not connect to %s but no error occur!!!", url);
        return false;
    }

    wxIPV4address remote;
    remote.Hostname(host);
    remote.Service(WEB_PORT);

    wxString localIP = m_activeNIC.GetIP();
    for (const NICInfo& nic : m_nics)
    {
        if (nic.IsUsable() && IsSameSubnet(nic.GetIP(), host, nic.GetMask()))
        {
            localIP = nic.GetIP();
            break;
        }
    }
    wxIPV4address local;
    local.Hostname(localIP);
    local.Service(0);

    std::unique_ptr<wxSocketClient, SocketDestroyer> client(new wxSocketClient(wxSOCKET_NONE));
    client->Connect(remote, local, false);
    WaitForConnection(*client, TEST_CONNECTION_SECONDS);
    if (client->IsConnected())
    {
        client->Close();
        wxLogMessage("TestConnection() to %s successes!!!", url);
        return true;
    }
    if (client->Error())
        wxLogMessage("Error occurs while TestConnection() to %s: %d", url,
                     static_cast<int>(client->LastError()));
    else
        wxLogMessage("TestConnection() can not connect to %s but no error occur!!!", url);
    return false;
}

void HPTController::ChooseDeviceAddress(NAS& record)
{
    const uint32_t mask = m_activeNIC.GetMaskAddr();
    if ((record.GetIP2Addr() & mask) == (m_activeNIC.GetIPAddr() & mask))
    {
        record.SetWebHost(record.GetIP2());
        return;
    }
    // No reply fills the two ranks; without two numbers the first port is taken.
    long rank1 = 0, rank2 = 0;
    if (record.GetRank1().ToLong(&rank1) && record.GetRank2().ToLong(&rank2) && rank1 > rank2)
        record.SetWebHost(record.GetIP2());
    else
        record.SetWebHost(record.GetIP1());
}

void HPTController::SetSelected(NAS* record)
{
    m_selected = record;
    if (m_config == nullptr)
        return;
    m_config->Write("/Selected/MAC1", record->GetMAC1Text());
    m_config->Write("/Selected/ModelID", record->GetModelID());
    m_config->Flush();
}

NAS* HPTController::SnapshotSelected()
{
    delete m_pending;
    m_pending = new NAS(*m_selected);
    m_pending->m_mac1 = m_selected->m_mac1;
    return m_pending;
}

// ---------------------------------------------------------------- requests

// A request that cannot be built is logged and not sent; the caller gets the reason.
static int Refused(int result, const char* kind)
{
    wxLogError("The %s request could not be built.", kind);
    return result;
}

int HPTController::SendConfiguration(NAS& device, NAS& edited)
{
    ConfigurationPacket packet;
    const int result = packet.Encode(m_activeNIC.GetMAC(), device, edited);
    if (result != ENCODE_OK)
        return Refused(result, "Configuration");
    Broadcast(packet.GetBuffer(), packet.GetLength());
    device.m_status = NAS_CONFIGURING;
    return ENCODE_OK;
}

int HPTController::SendConfigNetwork(NAS& record)
{
    ConfigNetworkPacket packet;
    const int result = packet.Encode(m_activeNIC.GetMAC(), record);
    if (result != ENCODE_OK)
        return Refused(result, "ConfigNetwork");
    Broadcast(packet.GetBuffer(), packet.GetLength());
    return ENCODE_OK;
}

int HPTController::SendAuth(const wxString& user, const wxString& password, bool wantShares, bool wantFTP)
{
    AuthPacket packet;
    const int result = packet.Encode(m_activeNIC.GetMAC(), *m_selected, user, password,
                                     wantShares ? 1 : 0, wantFTP ? 1 : 0);
    if (result != ENCODE_OK)
        return Refused(result, "Auth");
    Broadcast(packet.GetBuffer(), packet.GetLength());
    return ENCODE_OK;
}

int HPTController::SendWizConfig(NAS& record)
{
    WIZ_ConfigPacket packet;
    const int result = packet.Encode(m_activeNIC.GetMAC(), record);
    if (result != ENCODE_OK)
        return Refused(result, "WIZ_Config");
    for (wxDatagramSocket* socket : m_udpSockets)
        if (socket == record.m_replySocket)
            SendOn(socket, packet.GetBuffer(), packet.GetLength());
    return ENCODE_OK;
}

void HPTController::CloseTCP()
{
    if (m_tcpClient != nullptr)
        m_tcpClient->Close();
}

bool HPTController::ConnectTCP(NAS& record)
{
    // A new exchange starts from a clean connection: the old client goes, and its bytes with it.
    if (m_tcpClient != nullptr)
    {
        m_tcpClient->Close();
        DestroySocket(m_tcpClient);
        m_tcpClient = nullptr;
    }
    m_tcpInput.Clear();

    m_tcpClient = new wxSocketClient(wxSOCKET_NONE);
    wxIPV4address remote;
    remote.Hostname(record.GetIP1());
    remote.Service(TCP_PORT);
    m_tcpClient->SetNotify(wxSOCKET_INPUT_FLAG | wxSOCKET_LOST_FLAG);
    m_tcpClient->SetEventHandler(g_SocketHandler, SOCKET_ID_TCP);
    m_tcpClient->Notify(true);
    m_tcpClient->Connect(remote, false);
    WaitForConnection(*m_tcpClient, CONNECT_TCP_SECONDS);
    return m_tcpClient->IsConnected();
}

int HPTController::SendInitSystem(NAS& record)
{
    if (m_tcpClient == nullptr)
        return ENCODE_OK;
    InitSystemPacket packet;
    const int result = packet.Encode(m_activeNIC.GetMAC(), record);
    if (result != ENCODE_OK)
        return Refused(result, "InitSystem");
    m_tcpClient->Write(packet.GetBuffer(), packet.GetLength());
    if (m_tcpClient->LastCount() != packet.GetLength())
    {
        CloseTCP();
        if (m_installPage != nullptr)
            m_installPage->OnConnectionTimeout();
    }
    return ENCODE_OK;
}

void HPTController::OnTCPInput(wxSocketBase* socket)
{
    if (socket == nullptr || socket != m_tcpClient)
        return; // a client that was replaced has nothing more to say
    unsigned char buffer[MAX_PACKET];
    socket->Read(buffer, sizeof buffer);
    m_tcpInput.Append(buffer, socket->LastCount());

    std::vector<unsigned char> packet;
    bool broken = false;
    while (m_tcpInput.Next(packet, broken))
    {
        wxLogMessage("TCP packet pcode is %d", HPTPacket::PeekPcode(packet.data(), packet.size()));
        OnInitSystemReply(packet.data(), packet.size(), true);
        if (socket != m_tcpClient || !m_tcpClient->IsConnected())
            break;
    }
    if (broken)
        wxLogMessage("TCP packet pcode is %d", -1);
}
