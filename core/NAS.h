// NAS: the record of one storage device, filled by the reply decoders and read by the request encoders and the pages.
#pragma once

#include "ByteReader.h"

#include <cstdint>
#include <vector>

#include <wx/arrstr.h>
#include <wx/string.h>

class wxDatagramSocket;

enum NASStatus {
    NAS_CONFIGURING = 0,
    NAS_ONLINE = 1,
    NAS_CONFIG_FAILED = 2,
    NAS_DOWN = 3,
    NAS_UNREACHABLE = 4,
    NAS_UNINITIALIZED = 5,
    NAS_INITIALIZING = 7,
    NAS_INVALID_FIRMWARE = 8,
    NAS_NO_HARD_DISK = 9,
    NAS_REBOOTING = 10
};

// The result of a reply that carried none that is a number: never a success (a number below
// the 32-bit range saturates to it and is as unknown).
const int32_t RESULT_UNREADABLE = INT32_MIN;

// Values of the result field after an Auth request.
enum AuthResult {
    AUTH_UNREADABLE = RESULT_UNREADABLE,
    AUTH_PENDING = -1,
    AUTH_OK = 0,
    AUTH_NO_SUCH_USER = 1,
    AUTH_BAD_PASSWORD = 2
};

// Values of the result field after a WIZ_Config request.
enum WizConfigResult {
    WIZ_RESULT_UNREADABLE = RESULT_UNREADABLE,
    WIZ_RESULT_PENDING = -1,
    WIZ_RESULT_OK = 0,
    WIZ_RESULT_VOLUME_CREATE_FAILED = 1,
    WIZ_RESULT_USER_ADD_FAILED = 2,
    WIZ_RESULT_VOLUME_DELETE_FAILED = 3
};

class NAS
{
public:
    NAS();
    // Copies every field but the revision; IP2 and the second MAC only when the source has
    // two ports; the new record's wireless flag is 0.
    NAS(const NAS& other);
    // Copies every field but the revision and the result; IP2 and the second MAC only when the
    // source has two ports or the target was contested (else the target keeps its own). The target's result is kept so that
    // a refreshing Discover reply never fakes the answer a waiting page polls for.
    NAS& operator=(const NAS& other);
    virtual ~NAS();

    wxString GetHostname() const { return m_hostname; }
    wxString GetMAC1Text() const;
    void SetMAC2(const unsigned char mac[6]);
    wxString GetMAC2Text() const;

    wxString GetIP1() const { return m_ip1; }
    uint32_t GetIP1Addr() const;
    wxString GetIP2() const { return m_ip2; }
    uint32_t GetIP2Addr() const;
    wxString GetMask1() const { return m_mask1; }
    uint32_t GetMask1Addr() const;
    void SetMask2Addr(uint32_t networkOrder);
    wxString GetMask2() const { return m_mask2; }
    uint32_t GetMask2Addr() const;
    wxString GetGateway1() const { return m_gateway1; }
    uint32_t GetGateway1Addr() const;
    void SetGateway2Addr(uint32_t networkOrder);
    wxString GetGateway2() const { return m_gateway2; }
    uint32_t GetGateway2Addr() const;
    wxString GetDNS1() const { return m_dns1; }
    uint32_t GetDNS1Addr() const;
    wxString GetDNS2() const { return m_dns2; }
    uint32_t GetDNS2Addr() const;
    wxString GetRank1() const { return m_rank1; }
    wxString GetRank2() const { return m_rank2; }

    wxString GetStatusText() const;

    // "Text" setters take the 8-bit text of a reply item.
    void SetFirmwareVersion(const std::string& text);
    wxString GetFirmwareVersion() const { return m_firmwareVersion; }
    void SetModelID(const std::string& text);
    wxString GetModelID() const { return m_modelID; }
    void SetURL(const std::string& text);
    wxString GetURL() const { return m_url; }
    void SetWebHost(const wxString& host);
    wxString GetWebHost() const { return m_webHost; }
    // Stores the key text and prints the key trace to standard output.
    void SetKey(const std::string& text);
    wxString GetKey() const { return m_key; }
    void SetAdminPassword(const wxString& password) { m_adminPassword = password; }
    wxString GetAdminPassword() const { return m_adminPassword; }
    void SetTask(const wxString& task) { m_task = task; }
    void SetTaskText(const std::string& text);
    wxString GetTask() const { return m_task; }
    void SetWebPort(const std::string& text);
    wxString GetWebPort() const { return m_webPort; }

    void SetPPPoEIPAddr(uint32_t networkOrder);
    wxString GetPPPoEIP() const { return m_pppoeIP; }
    void SetPPPoEUser(const wxString& user) { m_pppoeUser = user; }
    void SetPPPoEUserText(const std::string& text);
    wxString GetPPPoEUser() const { return m_pppoeUser; }
    void SetPPPoEPassword(const wxString& password) { m_pppoePassword = password; }
    void SetPPPoEPasswordText(const std::string& text);
    wxString GetPPPoEPassword() const { return m_pppoePassword; }
    void SetPPPoEDNSAddr(uint32_t networkOrder);
    wxString GetPPPoEDNS() const { return m_pppoeDNS; }
    void SetPPPoEMaskAddr(uint32_t networkOrder);

    void SetNASID(const unsigned char id[6]);
    wxString GetNASIDText() const;

    void SetVolDevNode(const wxString& text) { m_volDevNode = text; }
    wxString GetVolDevNode() const { return m_volDevNode; }
    void SetVolDisk(const wxString& text) { m_volDisk = text; }
    wxString GetVolDisk() const { return m_volDisk; }
    void SetVolInterface(const wxString& text) { m_volInterface = text; }
    wxString GetVolInterface() const { return m_volInterface; }
    void SetVolFSType(const wxString& text) { m_volFSType = text; }
    wxString GetVolFSType() const { return m_volFSType; }
    void SetVolRAIDType(const wxString& text) { m_volRAIDType = text; }
    wxString GetVolRAIDType() const { return m_volRAIDType; }

    void SetNewAdminPassword(const wxString& password) { m_newAdminPassword = password; }
    wxString GetNewAdminPassword() const { return m_newAdminPassword; }

    void AddUser(const wxString& user) { m_addedUsers.Add(user); }
    wxArrayString GetUsers() const { return m_addedUsers; }
    void AddShare(const wxString& share) { m_shares.Add(share); }
    wxArrayString GetShares() const { return m_shares; }
    // Replaces the share list, unless the new list is empty.
    void SetShares(const wxArrayString& shares);

    void SetTotalVolSize(const wxString& text) { m_totalVolSize = text; }
    wxString GetTotalVolSize() const { return m_totalVolSize; }
    void SetTotalUsedSize(const wxString& text) { m_totalUsedSize = text; }
    wxString GetTotalUsedSize() const { return m_totalUsedSize; }
    void SetDisk1Size(const wxString& text) { m_disk1Size = text; }
    wxString GetDisk1Size() const { return m_disk1Size; }
    void SetDisk2Size(const wxString& text) { m_disk2Size = text; }
    wxString GetDisk2Size() const { return m_disk2Size; }

    void SetTZCity(const wxString& text) { m_tzCity = text; }
    wxString GetTZCity() const { return m_tzCity; }
    void SetTZData(const wxString& text) { m_tzData = text; }
    void SetCurDate(const wxString& text) { m_curDate = text; }
    wxString GetCurDate() const { return m_curDate; }
    void SetCurTime(const wxString& text) { m_curTime = text; }
    wxString GetCurTime() const { return m_curTime; }

    void SetAuthToken(const wxString& token) { m_authToken = token; }
    wxString GetAuthToken() const { return m_authToken; }
    void SetRevision(const wxString& revision) { m_revision = revision; }
    wxString GetRevision() const { return m_revision; }

    // Appends the device's information lines (tooltip of the network picture).
    void GetInfoText(wxString& text) const;

    // Fields, in the order of the record. Flags are 0 (clear) or non-zero (set).
    wxDatagramSocket* m_replySocket = nullptr; // not owned
    wxString m_hostname;
    MACBytes m_mac1{};
    MACBytes m_mac2{};
    wxString m_ip1;
    wxString m_ip2;
    wxString m_webHost;
    wxString m_mask1;
    wxString m_mask2;
    wxString m_gateway1;
    wxString m_gateway2;
    wxString m_dns1;
    wxString m_dns2;
    wxString m_rank1;
    wxString m_rank2;
    unsigned char m_status = NAS_ONLINE;
    unsigned char m_dhcp = 0;
    unsigned char m_dhcp2 = 0;
    unsigned char m_dnsAuto = 0;
    wxString m_firmwareVersion;
    wxString m_modelID;
    wxString m_url;
    wxString m_key;
    wxString m_adminPassword;
    wxString m_task;
    unsigned char m_deviceNum = 1;
    wxString m_webPort = "80";
    unsigned char m_dualPortMode = 0;
    MACBytes m_nasID{};
    unsigned char m_pppoeEnable = 0;
    wxString m_pppoeIP;
    wxString m_pppoeUser;
    wxString m_pppoePassword;
    wxString m_pppoeDNS;
    wxString m_pppoeMask;
    unsigned char m_initHDD = 0;
    unsigned char m_hddExist = 0;
    unsigned char m_isWireless = 0;
    wxString m_newAdminPassword;
    unsigned char m_isAdmin = 0;
    wxString m_tzCity;
    wxString m_tzData;
    wxString m_curDate;
    wxString m_curTime;
    wxString m_volDevNode;
    wxString m_volDisk;
    wxString m_volInterface;
    wxString m_volFSType;
    wxString m_volRAIDType;
    wxArrayString m_addedUsers;
    wxArrayString m_shares;
    int32_t m_result = 0;
    int32_t m_hdAmount = 0;
    wxString m_totalVolSize = "0";
    wxString m_totalUsedSize = "0";
    wxString m_disk1Size = "0";
    wxString m_disk2Size = "0";
    uint16_t m_ftpPort = 21;
    wxString m_authToken;
    // The hosts that answered for the device in the round this record's reply was heard in,
    // when more than one did: nothing goes to it until a reply heard alone replaces it.
    std::vector<uint32_t> m_contestedBy;
    wxString m_revision;

private:
    void CopyFrom(const NAS& other);
};

// Six bytes as lower-case two-digit hexadecimal numbers joined by ':'.
wxString MACToText(const MACBytes& bytes);
