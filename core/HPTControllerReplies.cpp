// The controller's receiving side: header and sender checks of a datagram, and the handling
// of each reply kind (device maps, reachability test, saved device, the page reports).
#include "HPTController.h"

#include <algorithm>
#include <cstring>

#include <wx/config.h>
#include <wx/intl.h>
#include <wx/log.h>

#include "AuthRespPacket.h"
#include "CheckNetPageReport.h"
#include "ConfigPageReport.h"
#include "ConfigNetworkRespPacket.h"
#include "ConfigurationRespPacket.h"
#include "DevicePageReport.h"
#include "DeviceURL.h"
#include "DiscoverRespPacket.h"
#include "GoSetupPageReport.h"
#include "InitNetworkPageReport.h"
#include "InitSystemRespPacket.h"
#include "InetAddress.h"
#include "InstallPageReport.h"
#include "MACText.h"
#include "OlderModels.h"
#include "ProgressPacket.h"
#include "TopologyPageReport.h"
#include "WIZ_ConfigRespPacket.h"

namespace {

// The status texts of the wizard's apply step, by the stage number of a Progress packet
// (index 0 is no stage).
const char* const STAGE_TEXTS[] = {
    "",
    wxTRANSLATE("Changing the password of admin..."),
    wxTRANSLATE("Setting the hostname..."),
    wxTRANSLATE("Setting time zone..."),
    wxTRANSLATE("Setting date/time..."),
    wxTRANSLATE("Deleting volume..."),
    wxTRANSLATE("Creating volume..."),
    wxTRANSLATE("Adding users..."),
};

wxString StageText(int stage)
{
    if (stage < 1 || stage >= static_cast<int>(sizeof STAGE_TEXTS / sizeof STAGE_TEXTS[0]))
        return wxString();
    return wxGetTranslation(STAGE_TEXTS[stage]);
}

} // namespace

// ---------------------------------------------------------------- datagrams

void HPTController::OnDatagram(wxDatagramSocket* socket, uint32_t sender,
                               const unsigned char* bytes, size_t count)
{
    // The reply kinds the program handles; every other code (our own requests heard back
    // among them) is dropped. Those about the selected device must come from it: any host
    // can copy our MAC into a header.
    using Handler = void (HPTController::*)(wxDatagramSocket*, const unsigned char*, size_t);
    static const struct
    {
        int code;
        Handler handle;
        bool aboutSelected;
    } REPLIES[] = {
        {PCODE_DISCOVER_RESP, &HPTController::OnDiscoverReply, false},
        {PCODE_CONFIGURATION_RESP, &HPTController::OnConfigurationReply, false},
        {PCODE_CONFIG_NETWORK_RESP, &HPTController::OnConfigNetworkReply, true},
        {PCODE_INIT_SYSTEM_RESP, &HPTController::OnInitSystemReply, true},
        {PCODE_PROGRESS, &HPTController::OnProgress, true},
        {PCODE_AUTH_RESP, &HPTController::OnAuthReply, true},
        {PCODE_WIZ_CONFIG_RESP, &HPTController::OnWizConfigReply, true},
    };

    PacketHeader header;
    const int code = HPTPacket::PeekHeader(bytes, count, header) ? HPTPacket::PcodeOf(header) : -1;
    wxLogMessage("pcode is %d", code);
    if (code < 0 || !IsSenderOurs(header.mac))
        return;
    // A datagram arrives whole: one whose header declares more than arrived is not a reply.
    if (header.length > count || header.length > HPTPacket::MAX_SIZE) {
        wxLogMessage("A datagram of %u bytes declares %u: dropped.", static_cast<unsigned>(count),
                     static_cast<unsigned>(header.length));
        return;
    }
    m_sender = sender;
    m_move.Expire(m_clock());
    for (const auto& reply : REPLIES) {
        if (reply.code != code)
            continue;
        if (reply.aboutSelected && !ReplyCounts(code, bytes, header.length))
            return;
        (this->*reply.handle)(socket, bytes, header.length);
    }
}

bool HPTController::IsSenderOurs(const MACBytes& mac) const
{
    for (const NICInfo& nic : m_nics)
        if (nic.GetMAC() == mac)
            return true;
    return false;
}

wxString HPTController::DeviceKey(NAS& record, int version, bool& chooseAddress)
{
    chooseAddress = false;
    if (version == 1) {
        const wxString model = record.GetModelID();
        if ((model == "HDX-4401" || model == "QR-HUB4") && record.GetIP1() == "0.0.0.0") {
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

// ---------------------------------------------------------------- Discover and Configuration

void HPTController::OnDiscoverReply(wxDatagramSocket* socket, const unsigned char* bytes,
                                    size_t count)
{
    NAS record;
    DiscoverRespPacket packet;
    if (!packet.Decode(bytes, count, record))
        return;
    record.m_replySocket = socket;

    bool chooseAddress = false;
    const wxString key = DeviceKey(record, packet.GetVersion(), chooseAddress);
    if (!Claim(key, record))
        return;
    NAS& all = m_allDevices.Store(key, record);
    if (chooseAddress)
        ChooseDeviceAddress(record);
    NAS& listed = MapFor(record).Store(key, record);

    const bool leaving = LeavingAddress(record);
    if (!leaving && TestSenderOnce(record)) {
        all.m_status = NAS_ONLINE;
        listed.m_status = NAS_ONLINE;
    } else if (!leaving) {
        all.m_status = NAS_UNREACHABLE;
    }

    if (m_topologyPage != nullptr)
        m_topologyPage->UpdateDeviceSlots();

    if (IsSavedDevice(record))
        RefreshSavedDevice(key, record, leaving);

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

void HPTController::RefreshSavedDevice(const wxString& key, const NAS& record, bool leaving)
{
    *m_selected = record;
    if (!leaving && TestSenderOnce(*m_selected))
        m_selected->m_status = NAS_ONLINE;
    if (m_devicePage != nullptr)
        m_devicePage->RepaintDevicePage();

    wxString shares;
    if (m_config->Read("/xFerry/ShareList", &shares)) {
        // Every item ends with ';'; what follows the last one is not an item.
        size_t start = 0;
        for (size_t end = shares.find(';'); end != wxString::npos; end = shares.find(';', start)) {
            m_selected->AddShare(shares.Mid(start, end - start));
            start = end + 1;
        }
    }
    // Written once no other host answered for the device meanwhile (SettleClaims).
    NoteSavedAddress(key, record);
}

bool HPTController::LeavingAddress(const NAS& record) const
{
    // A device that answers before it moves (the settings, or the follow-up query) names the
    // address it had: a test there may only wait out its time (with DHCP it may as well have
    // kept it). The next discovery tests it where it is.
    if (!m_move.Moves(record.m_mac1) || !m_move.Leaves(InetAddr(HostOfURL(record.GetURL()))))
        return false;
    wxLogMessage("%s answered from the address it had when the settings went out: it is not "
                 "tested there while it moves.",
                 record.GetURL());
    return true;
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

void HPTController::OnConfigurationReply(wxDatagramSocket*, const unsigned char* bytes,
                                         size_t count)
{
    NAS record;
    ConfigurationRespPacket packet;
    if (!packet.Decode(bytes, count, record))
        return;

    bool chooseAddress = false;
    const wxString key = DeviceKey(record, packet.GetVersion(), chooseAddress);
    if (!Claim(key, record))
        return;
    if (chooseAddress)
        ChooseDeviceAddress(record);
    NAS& all = m_allDevices.Store(key, record);
    NAS& listed = MapFor(record).Store(key, record);

    const bool leaving = LeavingAddress(record);
    if (record.m_status != NAS_CONFIG_FAILED && !leaving && TestSenderOnce(record)) {
        all.m_status = NAS_ONLINE;
        listed.m_status = NAS_ONLINE;
    }

    // The follow-up query goes on with this round: a flood of replies must not buy a
    // reachability test each.
    if (IsOlderModelID(record.GetModelID()))
        SendDiscover(false);
    else
        SendGetConfig(false);

    if (m_topologyPage != nullptr)
        m_topologyPage->UpdateDeviceSlots();

    // Only the answer to the request just sent speaks for the user's settings.
    if (!m_configurationSent || record.m_mac1 != m_configurationSentTo)
        return;
    m_configurationSent = false;
    if (record.m_status == NAS_CONFIG_FAILED && m_configPage != nullptr)
        m_configPage->OnConfigurationRefused();
}

// ---------------------------------------------------------------- the pages' exchanges

void HPTController::StoreNetworkReply(const NAS& reply)
{
    const wxString key = reply.GetMAC1Text();
    m_allDevices.Store(key, reply);
    MapFor(reply).Store(key, reply);
}

void HPTController::OnConfigNetworkReply(wxDatagramSocket*, const unsigned char* bytes,
                                         size_t count)
{
    // Where a reply goes, by the task text it echoes, and when it is heard at all; a task not
    // listed is dropped. A page that sends ConfigNetwork with a task of its own adds its row here.
    using Route = void (*)(HPTController&, const NAS& reply, bool failed);
    using Gate = bool (*)(const HPTController&, const wxString& task);
    // The older network page hears its two tasks while it waits for that task, and only then;
    // the wizard hears its task inside the window its pages open.
    const Gate olderPageWaits = [](const HPTController& c, const wxString& task) {
        return c.m_initNetworkPage != nullptr && c.m_initNetworkPage->AwaitedTask() == task;
    };
    const Gate wizardWindow = [](const HPTController& c, const wxString&) {
        return c.m_acceptNetworkReply != 0;
    };
    const struct
    {
        const char* task;
        Gate heard;
        Route route;
    } ROUTES[] = {
        {"NetworkSetting", olderPageWaits,
         [](HPTController& c, const NAS& reply, bool failed) {
             if (failed) {
                 if (c.m_initNetworkPage != nullptr)
                     c.m_initNetworkPage->ShowConnectionFail();
                 return;
             }
             c.StoreNetworkReply(reply);
             if (c.m_initNetworkPage != nullptr)
                 c.m_initNetworkPage->UploadToolpack(reply);
         }},
        {"ToolPackTransfer", olderPageWaits,
         [](HPTController& c, const NAS& reply, bool failed) {
             if (c.m_initNetworkPage == nullptr)
                 return;
             if (failed)
                 c.m_initNetworkPage->ShowConnectionFail();
             else
                 c.m_initNetworkPage->ShowFirmwarePage(reply.m_initHDD != 0);
         }},
        {"WizardNetworkSetting", wizardWindow,
         [](HPTController& c, const NAS& reply, bool failed) {
             if (c.m_checkNetPage == nullptr)
                 return;
             if (failed)
                 c.m_checkNetPage->OnNetworkSetFailed();
             else
                 c.m_checkNetPage->OnNetworkSetDone(reply);
         }},
    };

    // The reply's record lives for this call only: the pages read it while they are called.
    NAS record;
    ConfigNetworkRespPacket packet;
    if (!packet.Decode(bytes, count, record))
        return;
    // The device announces where it is now (a static address it was just given, or one its
    // DHCP server handed out): its later replies come from there. A reply that names another
    // device says nothing of where the selected one is.
    if (record.m_mac1 == m_selected->m_mac1 || m_selected->m_mac1 == MACBytes{})
        KnowSelectedAt(record);
    const wxString task = record.GetTask();
    // Once a request has gone out, only an answer echoing its task is one: another echo
    // would start the steps of a page that sent nothing.
    if (!m_sentNetworkTask.empty() && task != m_sentNetworkTask)
        return;
    for (const auto& row : ROUTES)
        if (task == row.task && row.heard(*this, task))
            row.route(*this, record, record.m_status == NAS_CONFIG_FAILED);
}

void HPTController::OnInitSystemReply(wxDatagramSocket*, const unsigned char* bytes, size_t count)
{
    NAS record;
    InitSystemRespPacket packet;
    if (packet.Decode(bytes, count, record))
        RouteInitSystemReply(record, false);
}

void HPTController::RouteInitSystemReply(const NAS& reply, bool overTCP)
{
    // By the reported status and the echoed task (nullptr: any task); the first row that
    // matches is taken. The log line is written for replies that came over TCP, and the last
    // reply of an install ends the TCP exchange.
    using Call = void (*)(InstallPageReport&);
    static const struct
    {
        int status;
        const char* task;
        const char* log;
        Call call;
        bool ends;
    } ROUTES[] = {
        {NAS_INVALID_FIRMWARE, nullptr, "OnInvalidFirmware",
         [](InstallPageReport& page) { page.OnInvalidFirmware(); }, false},
        {NAS_INITIALIZING, "InitHDD", "OnInitHDDDone",
         [](InstallPageReport& page) { page.OnInitHDDDone(); }, false},
        {NAS_INITIALIZING, "InstallFirmware", "InstalFirmware, OnTaskProgress",
         [](InstallPageReport& page) { page.OnTaskProgress(100); }, true},
    };

    const wxString task = reply.GetTask();
    for (const auto& row : ROUTES) {
        if (reply.m_status != row.status || (row.task != nullptr && task != row.task))
            continue;
        if (overTCP)
            wxLogMessage("%s", row.log);
        if (m_installPage != nullptr)
            row.call(*m_installPage);
        if (overTCP && row.ends)
            CloseTCP();
        return;
    }
}

void HPTController::OnProgress(wxDatagramSocket*, const unsigned char* bytes, size_t count)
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
    // The install page hears the device it installs, whichever device is selected meanwhile.
    if (IsInstalledAt(record.m_mac1, m_sender) || m_selected->GetModelID() == "HDX310") {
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

void HPTController::OnAuthReply(wxDatagramSocket*, const unsigned char* bytes, size_t count)
{
    NAS record;
    record.m_result = AUTH_UNREADABLE; // stays so without a readable ERRCODE
    AuthRespPacket packet;
    if (!packet.Decode(bytes, count, record))
        return;
    m_selected->SetShares(record.GetShares()); // an empty list leaves the shares as they are
    m_selected->m_result = record.m_result;
    m_selected->m_isAdmin = record.m_isAdmin;
}

void HPTController::OnWizConfigReply(wxDatagramSocket*, const unsigned char* bytes, size_t count)
{
    NAS record;
    record.m_result = WIZ_RESULT_UNREADABLE; // stays so without a readable ERR_CODE
    WIZ_ConfigRespPacket packet;
    if (!packet.Decode(bytes, count, record))
        return;
    m_selected->m_result = record.m_result;
}
