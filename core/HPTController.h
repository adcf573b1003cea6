// The protocol controller: adapters, sockets, device maps, requests and reply dispatch.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include <wx/string.h>

#include "ActiveNICInfo.h"
#include "DeviceClaims.h"
#include "DeviceMove.h"
#include "NAS.h"
#include "NASHashMap.h"
#include "NICInfo.h"
#include "PacketFramer.h"

struct NetAdapter;
class wxConfigBase;
class wxDatagramSocket;
class wxSocketBase;
class wxSocketClient;
class wxTimer;

class CheckNetPageReport;
class ConfigPageReport;
class DevicePageReport;
class GoSetupPageReport;
class InitNetworkPageReport;
class InstallPageReport;
class TopologyPageReport;

// The single protocol controller. Everything runs on the GUI thread inside socket events;
// the pages read and write the members below in place.
class HPTController
{
public:
    HPTController();
    virtual ~HPTController();

    HPTController(const HPTController&) = delete;
    HPTController& operator=(const HPTController&) = delete;

    // Adapters.
    void EnumerateNICs();
    int SelectNIC(size_t index);
    int OpenUDPSockets();

    // Looks at the adapters again, as a fresh start would: an address renewed or a link
    // taken down and up since changes what a request carries and which sockets hear replies.
    void RefreshNetwork();

    // Discovery and the receiving side. A discovery, a query of the selected device and a
    // Configuration request start a new round of reachability tests (one for each sender
    // address); the follow-up query of a reply goes on with its round (newRound false).
    void SendDiscover(bool newRound = true);
    void SendGetConfig(bool newRound = true);
    // Reads the datagrams queued on a socket of ours at once and hands them to OnDatagram
    // in slices that leave the event loop its turn between them (HandleReceived).
    void OnUDPInput(wxSocketBase* socket);
    // A datagram read from one of our sockets, waiting to be handled.
    struct Received
    {
        wxDatagramSocket* socket;
        uint32_t sender;
        std::vector<unsigned char> bytes;
    };
    // Queues datagrams read together (beyond the bound they are dropped) and handles them:
    // at once, unless the last slice ran out of time and the pause after it has not passed.
    void QueueReceived(std::vector<Received> batch);
    // Handles one datagram as it arrived on socket from the address sender (network byte
    // order): header and sender checks, then the handling of its reply kind. The socket is
    // only remembered in a Discover reply's record.
    void OnDatagram(wxDatagramSocket* socket, uint32_t sender, const unsigned char* bytes,
                    size_t count);
    bool TestConnection(NAS& record);
    void ChooseDeviceAddress(NAS& record);
    void SetSelected(NAS* record);
    NAS* SnapshotSelected();

    // The hosts that answer for the selected device when more than one does (network byte
    // order): it is then sent no password, login or settings, and the pages say so. Empty
    // while one host answers for it.
    std::vector<uint32_t> SelectedRivals() const;
    // Writes the saved device's address ("/xFerry/IP") once its reply has stood unrivalled for
    // a while, so a host playing the device never gets there; a timer runs it.
    void SettleClaims();
    // The claims on devices' identities (the tests read them).
    const DeviceClaims& Claims() const { return m_claims; }

    // Requests and the system-initialisation exchange.
    // The request senders return ENCODE_OK when the request went out; any other code
    // (EncodeResult, or a SendResult) means nothing was sent. Nothing goes to a selected
    // device that more than one host answers for (SEND_CONTESTED).
    int SendConfiguration(NAS& device, NAS& edited);
    int SendConfigNetwork(NAS& record);
    int SendAuth(const wxString& user, const wxString& password, bool wantShares, bool wantFTP);
    int SendWizConfig(NAS& record);
    bool ConnectTCP(NAS& record);
    // SEND_NO_CONNECTION without a connection (ConnectTCP first) or when the write fell short.
    int SendInitSystem(NAS& record);
    void OnTCPInput(wxSocketBase* socket);

    // The configuration file the controller reads and writes ("/Selected", "/xFerry");
    // borrowed, set by the application. Without one those steps are skipped.
    void SetConfig(wxConfigBase* config) { m_config = config; }
    wxConfigBase* GetConfig() const { return m_config; }

    const ActiveNICInfo& GetActiveNIC() const { return m_activeNIC; }

    // Connects from localIP to port 80 of host and reports whether it answered; error gets the
    // socket error when one was reported, else 0. The reachability test goes through it, so
    // tests can answer in its place.
    using ReachabilityProbe =
        std::function<bool(const wxString& localIP, const wxString& host, int& error)>;
    ReachabilityProbe m_reachabilityProbe;
    // Told when a wait that blocks the GUI thread begins (waiting) and ends: the TCP
    // connection, and quietly the reachability test (usually over at once). The
    // application shows it as busy.
    std::function<void(bool waiting, bool quiet)> m_blockingWait;
    // Where the adapter list comes from (the system's, unless a test gives its own).
    std::function<std::vector<NetAdapter>()> m_listAdapters;
    // Milliseconds of a steady clock (tests give their own).
    std::function<int64_t()> m_clock;

    std::vector<wxDatagramSocket*> m_udpSockets; // one per usable adapter, in adapter order
    wxSocketClient* m_tcpClient = nullptr;       // owned; replaced by every ConnectTCP
    uint16_t m_port = 50127;
    ActiveNICInfo m_activeNIC;
    NASHashMap m_allDevices;
    NASHashMap m_wiredDevices;
    NASHashMap m_wirelessDevices;
    std::vector<NICInfo> m_nics;

    // The pages the controller reports to; borrowed, set by start-up, null before.
    InitNetworkPageReport* m_initNetworkPage = nullptr;
    InstallPageReport* m_installPage = nullptr;
    TopologyPageReport* m_topologyPage = nullptr;
    CheckNetPageReport* m_checkNetPage = nullptr;
    GoSetupPageReport* m_goSetupPage = nullptr;
    DevicePageReport* m_devicePage = nullptr;
    ConfigPageReport* m_configPage = nullptr;

    uint8_t m_acceptNetworkReply = 0; // ConfigNetwork replies are handled only while set
    wxString m_sentNetworkTask;       // the task of the last ConfigNetwork request that went out
    NAS* m_selected = nullptr;
    NAS* m_pending = nullptr;

private:
    void Broadcast(const unsigned char* bytes, size_t count);
    void SendOn(wxDatagramSocket* socket, const unsigned char* bytes, size_t count);
    wxDatagramSocket* OpenUDPSocket(const NICInfo& nic);
    void CloseTCP();
    void MarkBlockingWait(bool waiting, bool quiet);
    // Nothing is sent to a contested device; true (logged) when the request must not go.
    bool RefuseContested(const char* kind) const;
    void ArmSettleTimer(int64_t ms);

    // Handles received datagrams for a slice of time; what is left waits for the next slice.
    void HandleReceived();
    void ScheduleHandling();
    // Forgets the reachability tests made so far; replies of earlier rounds contest no new ones
    // (DeviceClaims). endMove: our query, which the device answers from where it is now.
    void StartRound(bool endMove);
    // The reachability test of a reply's record, run once per sender address in a round.
    bool TestSenderOnce(NAS& record);

    // Who answers for a device (HPTControllerClaims.cpp).
    // A reply about the selected device counts only from an address it is known at: those its
    // record holds, one it was asked to take, or one its own replies announced.
    bool IsSelectedAt(uint32_t sender) const;
    // The selected device was asked to take the record's addresses, or announced it took them.
    void KnowSelectedAt(const NAS& record);
    // The selected device was asked to take the request's addresses.
    void KnowSelectedAsked(const NAS& request);
    // Whether a reply about the selected device (or the device the install page installs)
    // counts from the sender being handled; logged when it does not.
    bool ReplyCounts(int code, const unsigned char* bytes, size_t count);
    // The selected device is known at sender, or may answer from there while it moves.
    bool KnownAt(uint32_t sender) const;
    // The moving device answered from sender: it is there now.
    void Follow(uint32_t sender);
    // The selected record's first port (and the web host that goes with it) is address; none for 0.
    void SetFirstPort(uint32_t address);
    // The address another host took as the moving device's lease (0: none) is not the
    // device's: it is known there no longer and not saved there.
    void DropLease(uint32_t lease);
    // "/xFerry/IP", when this session wrote it and it names one of hosts, goes back to what it
    // held before (unless that was a lease holder's); returns whether it did.
    bool UnsaveAddressOf(const DeviceClaims::Addresses& hosts);
    bool IsInstalledAt(const MACBytes& device, uint32_t sender) const;
    // A Discover or Configuration reply under key, from the sender being handled, is taken
    // unless another host answers for the same device in this round; then both are logged.
    bool Claim(const wxString& key, const NAS& record);
    bool ClaimFor(const std::vector<wxString>& identities, const DeviceClaims::Addresses& listed,
                  const DeviceClaims::Move* move);
    // The sender answered for the selected device in a contest the device won, and no move of
    // ours asks the device to go there since: nothing it says of the device counts.
    bool LostContestAt(uint32_t sender) const;
    // The selected device's key in the maps; empty while it is in none.
    wxString SelectedKey() const;
    // Every identity the selected device is known by: its MAC, its key in the maps and the
    // NAS_ID its record carries, whether or not it is stored under it.
    std::vector<wxString> SelectedIdentities() const;
    // Another host answers for the device known under identities: the records that name it
    // are not believed until a reply heard alone replaces them.
    void MarkContested(const std::vector<wxString>& identities,
                       const std::vector<uint32_t>& rivals);
    // Whether the importer's login ("/xFerry/MAC") names the device; true without a login.
    bool IsLoginDevice(const MACBytes& device) const;
    // The saved device answered under key: its address is written once settled, when the
    // importer's login names it.
    void NoteSavedAddress(const wxString& key, const NAS& record);

    // Reply handling (HPTControllerReplies.cpp).
    void OnDiscoverReply(wxDatagramSocket* socket, const unsigned char* bytes, size_t count);
    void OnConfigurationReply(wxDatagramSocket* socket, const unsigned char* bytes, size_t count);
    void OnConfigNetworkReply(wxDatagramSocket* socket, const unsigned char* bytes, size_t count);
    void OnInitSystemReply(wxDatagramSocket* socket, const unsigned char* bytes, size_t count);
    void OnProgress(wxDatagramSocket* socket, const unsigned char* bytes, size_t count);
    void OnAuthReply(wxDatagramSocket* socket, const unsigned char* bytes, size_t count);
    void OnWizConfigReply(wxDatagramSocket* socket, const unsigned char* bytes, size_t count);
    void RouteInitSystemReply(const NAS& reply, bool overTCP);
    void StoreNetworkReply(const NAS& reply);
    wxString DeviceKey(NAS& record, int version, bool& chooseAddress);
    NASHashMap& MapFor(const NAS& record);
    bool IsSenderOurs(const MACBytes& mac) const;
    bool IsSavedDevice(const NAS& record) const;
    // leaving: the record names an address the device is leaving (no reachability test).
    void RefreshSavedDevice(const wxString& key, const NAS& record, bool leaving);
    // The reply's record names an address the moving device had and was not asked to keep.
    bool LeavingAddress(const NAS& record) const;
    void LogRecord(const NAS& record) const;

    wxConfigBase* m_config = nullptr;
    // The device the last Configuration request went to, until its answer came.
    bool m_configurationSent = false;
    MACBytes m_configurationSentTo{};
    std::unique_ptr<NAS> m_initialSelected; // the record m_selected starts with
    PacketFramer m_tcpInput;
    std::set<wxDatagramSocket*> m_listening; // sockets whose notifications are on
    // The adapter each socket of m_udpSockets was opened for (same order): its name, index
    // and address, so a discovery can tell which adapters changed since.
    std::vector<NICInfo> m_socketNICs;
    bool m_networkStarted = false; // sockets were opened: discoveries follow adapter changes
    // See IsSelectedAt: addresses the device was asked to take or said it took. Emptied when
    // another device is selected.
    std::set<uint32_t> m_selectedAlsoAt;
    uint32_t m_sender = 0; // where the datagram being handled came from
    DeviceClaims m_claims;
    DeviceMove m_move; // a request that may move the selected device, while outstanding
    // The saved device answered at m_savedAddressSince from m_savedAddress: written once
    // settled.
    bool m_savedAddressDue = false;
    int64_t m_savedAddressSince = 0;
    wxString m_savedAddress;
    MACBytes m_savedDevice{};
    std::vector<wxString> m_savedIdentities;
    // What "/xFerry/IP" held before this session last wrote it, and what it wrote.
    wxString m_savedReplaced;
    wxString m_savedWritten;
    bool m_savedRestorable = false;
    std::unique_ptr<wxTimer> m_settleTimer; // made when first needed, with a running application

    std::deque<Received> m_received;
    std::unique_ptr<wxTimer> m_handlingTimer; // the next slice of HandleReceived
    bool m_handling = false;                  // a slice runs (a nested event loop may call in)
    std::chrono::steady_clock::time_point m_sliceEnded;
    bool m_sliceRanOut = false; // the last slice ended on its time, with datagrams left
    // The reachability test of each sender address in this round: the host it tested and
    // whether that answered.
    struct Reachability
    {
        wxString host;
        bool reached;
    };
    std::map<uint32_t, Reachability> m_testedInRound;
};

// A request sender's codes beside EncodeResult. SEND_NO_CONNECTION: the request goes over the
// TCP connection and there is none.
// SEND_CONTESTED: more than one host answers for the selected device (see SelectedRivals).
enum SendResult { SEND_NO_CONNECTION = 5, SEND_CONTESTED = 7 };

// Chooses the adapter the controller talks through: the first one with an address other
// than "0.0.0.0" and "127.0.0.1"; logs "Active NIC is 0" when there is none.
void InitNetwork(HPTController& controller);
