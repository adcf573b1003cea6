// The protocol controller: adapters, sockets, discovery requests, the reachability test,
// the request senders and the TCP exchange. Reply handling is in HPTControllerReplies.cpp.
#include "HPTController.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include <wx/app.h>
#include <wx/config.h>
#include <wx/log.h>
#include <wx/socket.h>
#include <wx/timer.h>

#include "AuthPacket.h"
#include "ConfigNetworkPacket.h"
#include "ConfigurationPacket.h"
#include "DeviceURL.h"
#include "DiscoverPacket.h"
#include "GetConfigPacket.h"
#include "HPTSocketHandler.h"
#include "InetAddress.h"
#include "InitSystemPacket.h"
#include "InitSystemRespPacket.h"
#include "InstallPageReport.h"
#include "NetAdapterList.h"
#include "TextHelpers.h"
#include "WIZ_ConfigPacket.h"

#include <sys/socket.h>

namespace {

// Datagrams read in one socket event (a burst of junk among them) before others are handled.
const int MAX_DATAGRAMS_PER_EVENT = 4096;
// Datagrams read and waiting to be handled, at most: a flood beyond it is read and dropped,
// so the sockets are always read and what waits stays bounded.
const size_t MAX_DATAGRAMS_WAITING = 4096;
// Received datagrams are handled in slices of about this long (a reachability test in one
// may make it longer) ...
const std::chrono::milliseconds HANDLING_SLICE(50);
// ... and the next slice after one that ran out of time starts no sooner than this after it,
// so that the event loop paints, answers input and ends at the end of the session meanwhile.
// A datagram that arrives after a slice emptied the queue is handled at once.
const std::chrono::milliseconds HANDLING_PAUSE(10);
// Room for a burst of 2,000 small datagrams at the kernel's cost of about 1 KiB each, so the
// reply behind them is still there when it is read. Without the privilege to go beyond it
// the system's ceiling applies.
const int RECEIVE_BUFFER_BYTES = 4 * 1024 * 1024;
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

// The reachability probe: a TCP connection from the local address to the device's web port,
// waited for up to 10 seconds with the GUI thread blocked.
bool ProbeWebPort(const wxString& localIP, const wxString& host, int& error)
{
    wxIPV4address remote;
    remote.Hostname(host);
    remote.Service(WEB_PORT);
    wxIPV4address local;
    local.Hostname(localIP);
    local.Service(0);

    std::unique_ptr<wxSocketClient, SocketDestroyer> client(new wxSocketClient(wxSOCKET_NONE));
    client->Connect(remote, local, false);
    WaitForConnection(*client, TEST_CONNECTION_SECONDS);
    error = 0;
    if (client->IsConnected()) {
        client->Close();
        return true;
    }
    if (client->Error())
        error = static_cast<int>(client->LastError());
    return false;
}

int64_t SteadyMillis()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

// ---------------------------------------------------------------- core and adapters

HPTController::HPTController()
    : m_reachabilityProbe(ProbeWebPort), m_listAdapters(ListNetAdapters), m_clock(SteadyMillis),
      m_initialSelected(new NAS())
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
    for (const NetAdapter& adapter : m_listAdapters())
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
    for (size_t i = 0; i < controller.m_nics.size(); ++i) {
        if (controller.m_nics[i].IsUsable()) {
            controller.SelectNIC(i);
            return;
        }
    }
    wxLogError("Active NIC is 0");
    // Started all the same: an adapter that comes up later is found by the next discovery.
    controller.OpenUDPSockets();
}

int HPTController::OpenUDPSockets()
{
    m_networkStarted = true;
    for (const NICInfo& nic : m_nics) {
        if (!nic.IsUsable())
            continue;
        if (wxDatagramSocket* socket = OpenUDPSocket(nic)) {
            m_udpSockets.push_back(socket);
            m_socketNICs.push_back(nic);
        }
    }
    return 0;
}

wxDatagramSocket* HPTController::OpenUDPSocket(const NICInfo& nic)
{
    // Bound to the adapter's own address, a Linux socket never hears broadcasts: bind the
    // port on every address and tie the socket to the adapter instead.
    wxIPV4address local;
    local.AnyAddress();
    local.Service(m_port);
    wxDatagramSocket* socket =
        new wxDatagramSocket(local, wxSOCKET_NOWAIT | wxSOCKET_BROADCAST | wxSOCKET_REUSEADDR);
    if (socket->LastError() != wxSOCKET_NOERROR || !socket->IsOk()) {
        wxLogMessage("Error at wxDatagramSocket(): %d", static_cast<int>(socket->LastError()));
        DestroySocket(socket);
        return nullptr;
    }
    const std::string device = std::string(nic.GetName().utf8_str());
    if (!socket->SetOption(SOL_SOCKET, SO_BINDTODEVICE, device.c_str(),
                           static_cast<int>(device.size() + 1))) {
        wxLogMessage("Error at wxDatagramSocket(): %d", static_cast<int>(wxSOCKET_OPTERR));
        DestroySocket(socket);
        return nullptr;
    }
    const int room = RECEIVE_BUFFER_BYTES;
    if (!socket->SetOption(SOL_SOCKET, SO_RCVBUFFORCE, &room, sizeof room))
        socket->SetOption(SOL_SOCKET, SO_RCVBUF, &room, sizeof room);
    socket->Notify(false);
    socket->SetNotify(wxSOCKET_INPUT_FLAG);
    socket->SetEventHandler(g_SocketHandler, SOCKET_ID_UDP);
    return socket;
}

void HPTController::RefreshNetwork()
{
    EnumerateNICs();
    // The active adapter stays while it can be used; otherwise the first that can.
    const NICInfo* active = nullptr;
    for (const NICInfo& nic : m_nics) {
        if (!nic.IsUsable())
            continue;
        if (active == nullptr || nic.GetMAC() == m_activeNIC.GetMAC())
            active = &nic;
        if (nic.GetMAC() == m_activeNIC.GetMAC())
            break;
    }
    if (active != nullptr)
        m_activeNIC.Assign(*active);

    // A socket stays with its adapter while name, index and address are the same; an adapter
    // that changed, went or came gets its socket closed or opened.
    std::vector<wxDatagramSocket*> sockets;
    std::vector<NICInfo> socketNICs;
    for (const NICInfo& nic : m_nics) {
        if (!nic.IsUsable())
            continue;
        wxDatagramSocket* socket = nullptr;
        for (size_t i = 0; i < m_udpSockets.size() && socket == nullptr; ++i) {
            const NICInfo& was = m_socketNICs[i];
            if (m_udpSockets[i] != nullptr && was.GetName() == nic.GetName() &&
                was.GetIndex() == nic.GetIndex() && was.GetIP() == nic.GetIP())
                std::swap(socket, m_udpSockets[i]);
        }
        if (socket == nullptr)
            socket = OpenUDPSocket(nic);
        if (socket != nullptr) {
            sockets.push_back(socket);
            socketNICs.push_back(nic);
        }
    }
    for (wxDatagramSocket* gone : m_udpSockets) {
        if (gone == nullptr)
            continue;
        m_listening.erase(gone);
        // What it received and was not handled yet goes with it.
        m_received.erase(std::remove_if(m_received.begin(), m_received.end(),
                                        [gone](const Received& r) { return r.socket == gone; }),
                         m_received.end());
        DestroySocket(gone);
    }
    m_udpSockets.swap(sockets);
    m_socketNICs.swap(socketNICs);
}

void HPTController::SendOn(wxDatagramSocket* socket, const unsigned char* bytes, size_t count)
{
    wxIPV4address broadcast;
    broadcast.BroadcastAddress();
    broadcast.Service(m_port);
    if (m_listening.insert(socket).second) {
        // A datagram that came in while the socket reported nothing would keep it deaf until
        // read; nothing that arrived before our first request was asked for.
        unsigned char stale[HPTPacket::MAX_SIZE];
        wxIPV4address sender;
        for (int i = 0; i < 256; ++i) {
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

void HPTController::SendDiscover(bool newRound)
{
    // A discovery sees the adapters as they are now (see RefreshNetwork), where the
    // reachability test binds among them.
    if (m_networkStarted)
        RefreshNetwork();
    if (newRound)
        StartRound(true);
    for (NAS* record : m_wiredDevices)
        record->m_status = NAS_DOWN;
    for (NAS* record : m_wirelessDevices)
        record->m_status = NAS_DOWN;

    DiscoverPacket packet;
    if (packet.Encode(m_activeNIC.GetMAC(), m_activeNIC.GetIPAddr(), m_activeNIC.GetMaskAddr()) ==
        ENCODE_OK)
        Broadcast(packet.GetBuffer(), packet.GetLength());
}

void HPTController::SendGetConfig(bool newRound)
{
    if (newRound)
        StartRound(true);
    GetConfigPacket packet;
    if (packet.Encode(m_activeNIC.GetMAC(), *m_selected) == ENCODE_OK)
        Broadcast(packet.GetBuffer(), packet.GetLength());
}

void HPTController::StartRound(bool endMove)
{
    m_testedInRound.clear();
    m_claims.NewRound();
    // A query of our own: the device answers from where it is now, moved or not.
    if (endMove)
        m_move.End();
}

void HPTController::OnUDPInput(wxSocketBase* socket)
{
    wxDatagramSocket* udp = nullptr;
    for (wxDatagramSocket* own : m_udpSockets)
        if (own == socket)
            udp = own;
    if (udp == nullptr)
        return;

    // Everything queued is read at once: read one per event, a burst of junk fills the
    // socket's buffer and the device's reply behind it is lost. It is handled in slices
    // afterwards, so that a flood of replies leaves the window working.
    unsigned char buffer[HPTPacket::MAX_SIZE];
    std::vector<Received> batch;
    for (int i = 0; i < MAX_DATAGRAMS_PER_EVENT; ++i) {
        wxIPV4address sender;
        udp->RecvFrom(sender, buffer, sizeof buffer);
        const size_t received = udp->LastCount();
        if (received == 0)
            break; // nothing more was waiting
        batch.push_back({udp, InetAddr(sender.IPAddress()),
                         std::vector<unsigned char>(buffer, buffer + received)});
    }
    QueueReceived(std::move(batch));
}

void HPTController::QueueReceived(std::vector<Received> batch)
{
    size_t dropped = 0;
    for (Received& datagram : batch) {
        if (m_received.size() >= MAX_DATAGRAMS_WAITING) {
            ++dropped;
            continue;
        }
        m_received.push_back(std::move(datagram));
    }
    if (dropped != 0)
        wxLogMessage("%u datagrams dropped: %u wait to be handled already.",
                     static_cast<unsigned>(dropped), static_cast<unsigned>(m_received.size()));
    ScheduleHandling();
}

void HPTController::ScheduleHandling()
{
    // While a slice runs, an event loop that a handler runs (a pop-up, a wait that dispatches
    // events) may read more: it is handled after that slice, never inside it.
    if (m_handling || m_received.empty() || (m_handlingTimer && m_handlingTimer->IsRunning()))
        return;
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(
        m_sliceEnded + HANDLING_PAUSE - std::chrono::steady_clock::now());
    if (!m_sliceRanOut || wait.count() <= 0) {
        HandleReceived();
        return;
    }
    if (!m_handlingTimer) {
        m_handlingTimer.reset(new wxTimer());
        m_handlingTimer->Bind(wxEVT_TIMER, [this](wxTimerEvent&) { HandleReceived(); });
    }
    m_handlingTimer->StartOnce(static_cast<int>(wait.count()));
}

void HPTController::HandleReceived()
{
    m_handling = true;
    const auto end = std::chrono::steady_clock::now() + HANDLING_SLICE;
    while (!m_received.empty() && std::chrono::steady_clock::now() < end) {
        const Received next = std::move(m_received.front());
        m_received.pop_front();
        OnDatagram(next.socket, next.sender, next.bytes.data(), next.bytes.size());
    }
    m_handling = false;
    m_sliceEnded = std::chrono::steady_clock::now();
    m_sliceRanOut = !m_received.empty();
    ScheduleHandling();
}

bool HPTController::TestConnection(NAS& record)
{
    const wxString url = record.GetURL();
    const wxString host = HostOfURL(url);
    uint32_t hostAddr = 0;
    // Only a real device address is tried: on Linux a connection to 0.0.0.0 reaches this PC.
    if (!ParseDottedQuad(std::string(host.ToAscii()), hostAddr) || !IsHostAddress(hostAddr)) {
        wxLogMessage("TestConnection() can not connect to %s but no error occur!!!", url);
        return false;
    }

    wxString localIP = m_activeNIC.GetIP();
    for (const NICInfo& nic : m_nics) {
        if (nic.IsUsable() && IsSameSubnet(nic.GetIP(), host, nic.GetMask())) {
            localIP = nic.GetIP();
            break;
        }
    }

    int error = 0;
    MarkBlockingWait(true, true);
    const bool reached = m_reachabilityProbe(localIP, host, error);
    MarkBlockingWait(false, true);
    if (reached) {
        wxLogMessage("TestConnection() to %s successes!!!", url);
        return true;
    }
    if (error != 0)
        wxLogMessage("Error occurs while TestConnection() to %s: %d", url, error);
    else
        wxLogMessage("TestConnection() can not connect to %s but no error occur!!!", url);
    return false;
}

bool HPTController::TestSenderOnce(NAS& record)
{
    // One host may answer for many devices: it is waited for once in a round, and every
    // reply from it naming the host tested gets that test's outcome.
    const wxString host = HostOfURL(record.GetURL());
    const auto tested = m_testedInRound.find(m_sender);
    if (tested == m_testedInRound.end()) {
        const bool reached = TestConnection(record);
        m_testedInRound[m_sender] = {host, reached};
        return reached;
    }
    if (tested->second.host == host)
        return tested->second.reached;
    wxLogMessage("%s was tested already in this discovery (for %s): %s counts as not reached.",
                 InetNtoa(m_sender), tested->second.host, record.GetURL());
    return false;
}

void HPTController::MarkBlockingWait(bool waiting, bool quiet)
{
    if (m_blockingWait)
        m_blockingWait(waiting, quiet);
}

void HPTController::ChooseDeviceAddress(NAS& record)
{
    const uint32_t mask = m_activeNIC.GetMaskAddr();
    if ((record.GetIP2Addr() & mask) == (m_activeNIC.GetIPAddr() & mask)) {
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

void HPTController::ArmSettleTimer(int64_t ms)
{
    // Without a running application (the core tests) SettleClaims is run by hand.
    if (wxAppConsole::GetInstance() == nullptr)
        return;
    if (!m_settleTimer) {
        m_settleTimer.reset(new wxTimer());
        m_settleTimer->Bind(wxEVT_TIMER, [this](wxTimerEvent&) { SettleClaims(); });
    }
    m_settleTimer->StartOnce(static_cast<int>(ms));
}

bool HPTController::RefuseContested(const char* kind) const
{
    const std::vector<uint32_t> rivals = SelectedRivals();
    if (rivals.empty())
        return false;
    wxLogMessage("The %s request was not sent: more than one host answers for the device (%s).",
                 kind, AddressListText(rivals));
    return true;
}

int HPTController::SendConfiguration(NAS& device, NAS& edited)
{
    if (RefuseContested("Configuration"))
        return SEND_CONTESTED;
    ConfigurationPacket packet;
    const int result = packet.Encode(m_activeNIC.GetMAC(), device, edited);
    if (result != ENCODE_OK)
        return Refused(result, "Configuration");
    Broadcast(packet.GetBuffer(), packet.GetLength());
    StartRound(false); // the device's answer is tested afresh
    m_move.Begin(device, edited, m_clock());
    device.m_status = NAS_CONFIGURING;
    m_configurationSent = true;
    m_configurationSentTo = edited.m_mac1;
    KnowSelectedAsked(edited); // it answers from the address it was asked to take
    return ENCODE_OK;
}

int HPTController::SendConfigNetwork(NAS& record)
{
    if (RefuseContested("ConfigNetwork"))
        return SEND_CONTESTED;
    ConfigNetworkPacket packet;
    const int result = packet.Encode(m_activeNIC.GetMAC(), record);
    if (result != ENCODE_OK)
        return Refused(result, "ConfigNetwork");
    Broadcast(packet.GetBuffer(), packet.GetLength());
    StartRound(false);
    m_move.Begin(*m_selected, record, m_clock());
    m_sentNetworkTask = record.GetTask();
    KnowSelectedAsked(record); // it answers from the address it was asked to take
    return ENCODE_OK;
}

int HPTController::SendAuth(const wxString& user, const wxString& password, bool wantShares,
                            bool wantFTP)
{
    if (RefuseContested("Auth"))
        return SEND_CONTESTED;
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
    if (RefuseContested("WIZ_Config"))
        return SEND_CONTESTED;
    WIZ_ConfigPacket packet;
    const int result = packet.Encode(m_activeNIC.GetMAC(), record);
    if (result != ENCODE_OK)
        return Refused(result, "WIZ_Config");
    KnowSelectedAsked(record); // its progress comes from the address it was asked to take
    // After the wizard's network settings it may still be on its way to its new address.
    if (m_move.Moves(m_selected->m_mac1))
        m_move.Begin(*m_selected, record, m_clock());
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
    if (m_tcpClient != nullptr) {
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
    MarkBlockingWait(true, false);
    WaitForConnection(*m_tcpClient, CONNECT_TCP_SECONDS);
    MarkBlockingWait(false, false);
    return m_tcpClient->IsConnected();
}

int HPTController::SendInitSystem(NAS& record)
{
    if (m_tcpClient == nullptr)
        return SEND_NO_CONNECTION;
    InitSystemPacket packet;
    const int result = packet.Encode(m_activeNIC.GetMAC(), record);
    if (result != ENCODE_OK)
        return Refused(result, "InitSystem");
    m_tcpClient->Write(packet.GetBuffer(), packet.GetLength());
    if (m_tcpClient->LastCount() != packet.GetLength()) {
        CloseTCP();
        if (m_installPage != nullptr)
            m_installPage->OnConnectionTimeout();
        return SEND_NO_CONNECTION;
    }
    return ENCODE_OK;
}

void HPTController::OnTCPInput(wxSocketBase* socket)
{
    if (socket == nullptr || socket != m_tcpClient)
        return; // a client that was replaced has nothing more to say
    unsigned char buffer[HPTPacket::MAX_SIZE];
    socket->Read(buffer, sizeof buffer);
    m_tcpInput.Append(buffer, socket->LastCount());

    std::vector<unsigned char> packet;
    bool broken = false;
    while (m_tcpInput.Next(packet, broken)) {
        wxLogMessage("TCP packet pcode is %d", HPTPacket::PeekPcode(packet.data(), packet.size()));
        NAS record;
        InitSystemRespPacket reply;
        if (reply.Decode(packet.data(), packet.size(), record))
            RouteInitSystemReply(record, true);
        if (socket != m_tcpClient || !m_tcpClient->IsConnected())
            break;
    }
    if (broken)
        wxLogMessage("TCP packet pcode is %d", -1);
}
