// The protocol controller: adapters, sockets, device maps, requests and reply dispatch.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include <wx/string.h>

#include "ActiveNICInfo.h"
#include "NAS.h"
#include "NASHashMap.h"
#include "NICInfo.h"
#include "PacketFramer.h"

class wxConfigBase;
class wxDatagramSocket;
class wxSocketBase;
class wxSocketClient;

class CheckNetPageReport;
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

    // Discovery and the receiving side.
    void SendDiscover();
    void SendGetConfig();
    void OnUDPInput(wxSocketBase* socket);
    bool TestConnection(NAS& record);
    void ChooseDeviceAddress(NAS& record);
    void SetSelected(NAS* record);
    NAS* SnapshotSelected();

    // Requests and the system-initialisation exchange.
    // The request senders return ENCODE_OK when the request went out; any other code
    // (EncodeResult) means it could not be built and nothing was sent.
    int SendConfiguration(NAS& device, NAS& edited);
    int SendConfigNetwork(NAS& record);
    int SendAuth(const wxString& user, const wxString& password, bool wantShares, bool wantFTP);
    int SendWizConfig(NAS& record);
    bool ConnectTCP(NAS& record);
    int SendInitSystem(NAS& record);
    void OnTCPInput(wxSocketBase* socket);

    // The configuration file the controller reads and writes ("/Selected", "/xFerry");
    // borrowed, set by the application. Without one those steps are skipped.
    void SetConfig(wxConfigBase* config) { m_config = config; }
    wxConfigBase* GetConfig() const { return m_config; }

    const ActiveNICInfo& GetActiveNIC() const { return m_activeNIC; }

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

    uint8_t m_acceptNetworkReply = 0; // ConfigNetwork replies are handled only while set
    NAS* m_selected = nullptr;
    NAS* m_pending = nullptr;

private:
    void Broadcast(const unsigned char* bytes, size_t count);
    void SendOn(wxDatagramSocket* socket, const unsigned char* bytes, size_t count);
    void OnDiscoverReply(wxDatagramSocket* socket, const unsigned char* bytes, size_t count);
    void OnConfigurationReply(const unsigned char* bytes, size_t count);
    void OnConfigNetworkReply(const unsigned char* bytes, size_t count);
    void OnInitSystemReply(const unsigned char* bytes, size_t count, bool overTCP);
    void OnProgress(const unsigned char* bytes, size_t count);
    void OnAuthReply(const unsigned char* bytes, size_t count);
    void OnWizConfigReply(const unsigned char* bytes, size_t count);
    wxString DeviceKey(NAS& record, int version, bool& chooseAddress);
    NASHashMap& MapFor(const NAS& record);
    bool IsSenderOurs(const unsigned char* header) const;
    bool IsSavedDevice(const NAS& record) const;
    void RefreshSavedDevice(const NAS& record);
    void LogRecord(const NAS& record) const;
    void CloseTCP();

    wxConfigBase* m_config = nullptr;
    std::unique_ptr<NAS> m_initialSelected; // the record m_selected starts with
    PacketFramer m_tcpInput;
    std::set<wxDatagramSocket*> m_listening; // sockets whose notifications are on
};

// Chooses the adapter the controller talks through: the first one with an address other
// than "0.0.0.0" and "127.0.0.1"; logs "Active NIC is 0" when there is none.
void InitNetwork(HPTController& controller);
