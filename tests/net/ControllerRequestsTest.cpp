// Requests against simulated devices: Auth, WIZ_Config with Progress, ConfigNetwork routing, InitSystem.
#include <gtest/gtest.h>

#include <fstream>

#include <wx/socket.h>
#include <wx/stopwatch.h>

#include "ControllerFixture.h"
#include "HPTPacket.h"
#include "MACText.h"
#include "TestLoop.h"

namespace {

const char* OFFICE = R"({"devices": [{"name": "office", "model": "HDX430", "status": 5,
  "accounts": [{"name": "alice", "password": "alice123"}, {"name": "carol", "password": "c", "admin": true}],
  "shares": [{"name": "public", "perm": "rw"}, {"name": "photo", "perm": "rw"}]}]})";

// The MAC bytes of a MAC text.
std::vector<unsigned char> MACBytesOf(const std::string& text)
{
    unsigned char mac[6] = {};
    EXPECT_TRUE(ParseMACText(text, mac)) << text;
    return std::vector<unsigned char>(mac, mac + 6);
}

// A reply block of the InitSystem and Progress kinds: the device MAC (a raw host's own unless
// given), status, then one more byte (initialise-disk flag, or percent and stage for Progress).
std::vector<unsigned char> Block(unsigned char status, std::vector<unsigned char> tail,
                                 std::vector<unsigned char> mac = {0x02, 0x52, 0x41, 0x57, 0x00,
                                                                   0x01})
{
    mac.push_back(status);
    mac.insert(mac.end(), tail.begin(), tail.end());
    return mac;
}

} // namespace

class ControllerRequests : public ControllerFixture
{
protected:
    // The LAN, a discovery, and the device's wired entry as the selected record.
    void StartAndSelect(const std::string& scenario)
    {
        StartLan(scenario);
        ASSERT_TRUE(DiscoverDevices(m_lan->Devices().size()));
        m_ctrl->SetSelected(m_ctrl->m_wiredDevices.Find(m_lan->Devices()[0].nasId));
        ASSERT_NE(nullptr, m_ctrl->m_selected);
    }

    bool WaitForCall(const std::string& call, size_t count, int ms = 5000)
    {
        return hdktest::WaitFor([&] { return m_pages.Count(call) >= count; }, ms);
    }
};

TEST_F(ControllerRequests, AuthStoresTheResultAdminFlagAndShares)
{
    StartAndSelect(OFFICE);
    NAS* selected = m_ctrl->m_selected;
    selected->AddShare("old,rw");
    const struct
    {
        const char* user;
        const char* password;
        int result;
        int admin;
        size_t shares;
    } cases[] = {
        {"alice", "wrong", 2, 0, 1}, // no list in the reply: the shares stay
        {"nobody", "x", 1, 0, 1},
        {"alice", "alice123", 0, 0, 2},
        {"carol", "c", 0, 1, 2},
    };
    for (const auto& c : cases) {
        selected->m_result = AUTH_PENDING;
        m_ctrl->SendAuth(c.user, c.password, true, false);
        ASSERT_TRUE(hdktest::WaitFor([&] { return selected->m_result != AUTH_PENDING; }, 5000))
            << c.user;
        EXPECT_EQ(c.result, selected->m_result) << c.user;
        EXPECT_EQ(c.admin, selected->m_isAdmin) << c.user;
        EXPECT_EQ(c.shares, selected->GetShares().size()) << c.user;
    }
    EXPECT_EQ("public,rw", selected->GetShares()[0]);
}

TEST_F(ControllerRequests, WizConfigStreamsProgressToTheApplyPageAndEndsWithItsResult)
{
    StartAndSelect(OFFICE);
    NAS* pending = m_ctrl->SnapshotSelected();
    EXPECT_EQ(m_ctrl->m_pending, pending);
    EXPECT_EQ(m_ctrl->m_selected->m_mac1, pending->m_mac1);
    pending->SetNewAdminPassword("newpw");
    m_ctrl->m_selected->m_result = WIZ_RESULT_PENDING;
    m_ctrl->SendWizConfig(*pending);
    ASSERT_TRUE(hdktest::WaitFor([&] { return m_ctrl->m_selected->m_result != WIZ_RESULT_PENDING; },
                                 10000));
    EXPECT_EQ(WIZ_RESULT_OK, m_ctrl->m_selected->m_result);

    // Every Progress packet: gauge, stage text, tick count back to 0, in this order.
    const std::vector<std::string>& calls = m_pages.calls;
    std::vector<std::string> texts;
    size_t i = 0;
    while (i < calls.size() && calls[i].rfind("SetGauge", 0) != 0)
        ++i;
    for (; i + 2 < calls.size() && calls[i].rfind("SetGauge", 0) == 0; i += 3) {
        EXPECT_EQ(0u, calls[i + 1].rfind("SetStatusText ", 0));
        EXPECT_EQ("ResetTicks", calls[i + 2]);
        texts.push_back(calls[i + 1].substr(14));
    }
    ASSERT_GE(texts.size(), 4u);
    EXPECT_EQ("Changing the password of admin...", texts[0]);
    EXPECT_EQ("Setting the hostname...", texts[1]);
    EXPECT_EQ("SetGauge 100", calls[i - 3]);

    // A record whose replies came in on no socket of ours sends nothing.
    NAS stray(*pending);
    stray.m_replySocket = nullptr;
    m_ctrl->SendWizConfig(stray);
    hdktest::Pump(700);
    EXPECT_EQ(1u, m_lan->Log("office", "WIZ_Config").size());
}

TEST_F(ControllerRequests, ASecondHostCannotAnswerForTheSelectedDevice)
{
    StartAndSelect(OFFICE);
    AddRawHost("10.77.0.99");
    const std::string ours = PCAdapterMAC(0);
    NAS* selected = m_ctrl->m_selected;

    // A wrong password: the device says so, and another host's later "accepted" is not heard.
    selected->m_result = AUTH_PENDING;
    m_ctrl->SendAuth("admin", "wrong", false, false);
    ASSERT_TRUE(hdktest::WaitFor([&] { return selected->m_result != AUTH_PENDING; }, 5000));
    const size_t heard = m_log->Count("pcode is 66"); // the device's own reply
    RawSendUDP(HandPacket(0x42, ours, {}, "ERRCODE:0\tISADMIN:Yes"), "10.77.0.1");
    ASSERT_TRUE(hdktest::WaitFor([&] { return m_log->Count("pcode is 66") > heard; }, 3000));
    EXPECT_EQ(AUTH_BAD_PASSWORD, selected->m_result);

    // The device fails to create the volume; the other host, naming the device, is quicker to
    // report progress and success. The wizard's result is the device's own.
    ASSERT_TRUE(m_lan->SetFault("office", "wiz_code", "1"));
    NAS* pending = m_ctrl->SnapshotSelected();
    selected->m_result = WIZ_RESULT_PENDING;
    m_pages.calls.clear();
    ASSERT_EQ(ENCODE_OK, m_ctrl->SendWizConfig(*pending));
    const std::vector<unsigned char> device = MACBytesOf(m_lan->Devices()[0].mac);
    std::vector<unsigned char> wizBlock = device;
    wizBlock.insert(wizBlock.end(), {0x01, 0x00});
    wizBlock.resize(wizBlock.size() + 16 + 20, 0);
    RawSendUDP(HandPacket(9, ours, Block(0, {77, 6}, device), ""), "10.77.0.1");
    RawSendUDP(HandPacket(0x4A, ours, wizBlock, "ERR_CODE:0"), "10.77.0.1");
    ASSERT_TRUE(hdktest::WaitFor([&] { return selected->m_result != WIZ_RESULT_PENDING; }, 10000));
    EXPECT_EQ(WIZ_RESULT_VOLUME_CREATE_FAILED, selected->m_result);
    EXPECT_EQ(0u, m_pages.Count("SetGauge 77"));
    EXPECT_TRUE(m_pages.Has("ResetTicks")); // the device's own progress
    EXPECT_EQ(3u, m_log->Count(
                      "A reply (pcode 9) from 10.77.0.99, where the selected device is not known: "
                      "dropped.") +
                      m_log->Count("A reply (pcode 66) from 10.77.0.99, where the selected "
                                   "device is not known: dropped.") +
                      m_log->Count("A reply (pcode 74) from 10.77.0.99, where the selected "
                                   "device is not known: dropped."));
}

TEST_F(ControllerRequests, ProgressIsKeptInRangeAndGoesToTheInstallPageForHDX310)
{
    StartAndSelect(OFFICE);
    AddRawHost("10.77.0.99");
    const std::string ours = PCAdapterMAC(0);
    // The raw host plays the selected device here: it is known at its address and names its MAC.
    m_ctrl->m_selected->m_ip2 = "10.77.0.99";
    const std::vector<unsigned char> device = MACBytesOf(m_lan->Devices()[0].mac);
    m_pages.calls.clear();
    RawSendUDP(HandPacket(9, ours, Block(0, {150, 6}, device), ""), "10.77.0.1");
    RawSendUDP(HandPacket(9, ours, Block(0, {20, 8}, device), ""), "10.77.0.1");
    ASSERT_TRUE(WaitForCall("ResetTicks", 2));
    const std::vector<std::string> want = {"SetGauge 100",   "SetStatusText Creating volume...",
                                           "ResetTicks",     "SetGauge 20",
                                           "SetStatusText ", "ResetTicks"};
    EXPECT_EQ(want, m_pages.calls);
    EXPECT_TRUE(m_log->Has("progPercent=150"));

    m_ctrl->m_selected->m_modelID = "HDX310";
    RawSendUDP(HandPacket(9, ours, Block(7, {80, 0}, device), ""), "10.77.0.1");
    ASSERT_TRUE(WaitForCall("OnTaskProgress 80", 1));
    EXPECT_EQ(1u, m_pages.Count("SetGauge 20"));
    EXPECT_EQ(2u, m_pages.Count("ResetTicks"));
}

TEST_F(ControllerRequests, ConfigNetworkRepliesPassTheGateAndAreRoutedByTheirTask)
{
    StartAndSelect(OFFICE);
    NAS* pending = m_ctrl->SnapshotSelected();
    const std::string mac = m_lan->Devices()[0].mac;

    // The wizard's replies pass only inside its window; the older network page's only
    // while that page waits for the task, whatever the wizard's window says.
    const struct
    {
        const char* task;
        int status;
        int window;
        const char* awaited;
        std::string call;
    } cases[] = {
        {"WizardNetworkSetting", 0, 0, "", ""},
        {"NetworkSetting", 0, 0, "NetworkSetting", "UploadToolpack " + mac},
        {"NetworkSetting", 0, 1, "", ""},
        {"ToolPackTransfer", 0, 1, "NetworkSetting", ""},
        {"WizardNetworkSetting", 0, 1, "", "OnNetworkSetDone WizardNetworkSetting"},
        {"WizardNetworkSetting", 2, 1, "", "OnNetworkSetFailed"},
        {"NetworkSetting", 2, 1, "NetworkSetting", "ShowConnectionFail"},
        {"ToolPackTransfer", 0, 0, "ToolPackTransfer",
         "ShowFirmwarePage 1"}, // an uninitialised device asks for its disk
        {"ToolPackTransfer", 2, 0, "ToolPackTransfer", "ShowConnectionFail"},
        {"SomethingElse", 0, 1, "SomethingElse", ""},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(m_lan->SetFault("office", "confignet_status", c.status == 2 ? "2" : "null"));
        m_ctrl->m_acceptNetworkReply = static_cast<uint8_t>(c.window);
        m_pages.awaitedTask = c.awaited;
        const size_t before = m_pages.calls.size();
        const size_t heard = m_lan->Log("office", "ConfigNetwork").size();
        pending->SetTask(c.task);
        m_ctrl->SendConfigNetwork(*pending);
        if (c.call.empty()) {
            ASSERT_TRUE(hdktest::WaitFor(
                [&] { return m_lan->Log("office", "ConfigNetwork").size() > heard; }, 5000));
            hdktest::Pump(700);
            EXPECT_EQ(before, m_pages.calls.size())
                << c.task << " window " << c.window << " awaited " << c.awaited;
            continue;
        }
        ASSERT_TRUE(hdktest::WaitFor([&] { return m_pages.calls.size() > before; }, 5000))
            << c.task;
        EXPECT_EQ(c.call, m_pages.calls.back()) << c.task << " " << c.status;
        EXPECT_EQ(c.window,
                  m_ctrl->m_acceptNetworkReply); // only the wizard pages open and close the window
    }
    // "NetworkSetting" stores the device under its first MAC.
    EXPECT_NE(nullptr, m_ctrl->m_allDevices.Find(mac));
    EXPECT_NE(nullptr, m_ctrl->m_wiredDevices.Find(mac));
}

TEST_F(ControllerRequests, InitSystemOverTCPAndOverUDP)
{
    StartAndSelect(R"({"devices": [{"name": "old", "model": "HDX310", "status": 5}]})");
    NAS device(*m_ctrl->m_selected);
    device.SetTask("InitHDD");
    EXPECT_EQ(SEND_NO_CONNECTION, m_ctrl->SendInitSystem(device)); // no connection yet
    ASSERT_TRUE(m_ctrl->ConnectTCP(device));

    m_ctrl->SendInitSystem(device);
    ASSERT_TRUE(WaitForCall("OnInitHDDDone", 1));
    EXPECT_TRUE(m_log->Has("TCP packet pcode is 8"));
    EXPECT_TRUE(m_log->Has("OnInitHDDDone"));

    // No firmware image on the device: it refuses the install.
    device.SetTask("InstallFirmware");
    m_ctrl->SendInitSystem(device);
    ASSERT_TRUE(WaitForCall("OnInvalidFirmware", 1));
    EXPECT_TRUE(m_log->Has("OnInvalidFirmware"));

    // With an image: Progress packets reach the install page, the reply ends it and closes the connection.
    {
        std::ofstream image(m_lan->Devices()[0].ftpRoot + "/sysdisk/ras.bin");
        image << "firmware";
    }
    m_ctrl->SendInitSystem(device);
    ASSERT_TRUE(WaitForCall("OnTaskProgress 100", 1, 8000));
    EXPECT_EQ(1u, m_pages.Count("OnTaskProgress 70"));
    EXPECT_EQ(1u, m_pages.Count("OnTaskProgress 90"));
    EXPECT_TRUE(m_log->Has("InstalFirmware, OnTaskProgress"));
    EXPECT_FALSE(m_ctrl->m_tcpClient->IsConnected());

    // The same reply by UDP is routed alike and closes nothing; a new connection replaces the old.
    ASSERT_TRUE(m_lan->Control("old", R"({"state": {"initsys_reply": "udp"}})")["ok"].Truthy());
    ASSERT_TRUE(m_ctrl->ConnectTCP(device));
    device.SetTask("InitHDD");
    m_ctrl->SendInitSystem(device);
    ASSERT_TRUE(WaitForCall("OnInitHDDDone", 2));
    EXPECT_EQ(1u, m_log->Count("OnInitHDDDone"));
    EXPECT_TRUE(m_ctrl->m_tcpClient->IsConnected());

    // Status 7 with any other task is ignored.
    ASSERT_TRUE(m_lan->SetFault("old", "wrong_task", "\"Other\""));
    const size_t before = m_pages.calls.size();
    m_ctrl->SendInitSystem(device);
    ASSERT_TRUE(
        hdktest::WaitFor([&] { return m_lan->Log("old", "InitSystem").size() == 5; }, 5000));
    hdktest::Pump(700);
    EXPECT_EQ(before, m_pages.calls.size());
}

TEST_F(ControllerRequests, TCPRepliesAreFramedByTheirLength)
{
    StartLan(OFFICE);
    AddRawHost("10.77.0.99");
    const std::string ours = PCAdapterMAC(0);
    std::vector<unsigned char> initDone = HandPacket(8, ours, Block(7, {1}), "ERROR:InitHDD");
    std::vector<unsigned char> invalid =
        HandPacket(8, ours, Block(8, {0}), "ERROR:InstallFirmware");
    std::vector<unsigned char> joined = initDone;
    joined.insert(joined.end(), invalid.begin(), invalid.end());
    std::vector<unsigned char> head(initDone.begin(), initDone.begin() + 5),
        tail(initDone.begin() + 5, initDone.end());
    RawServeTCP({joined, head, tail}, 400); // two replies in one read, then one split over two

    NAS raw;
    raw.m_ip1 = "10.77.0.99";
    ASSERT_TRUE(m_ctrl->ConnectTCP(raw));
    ASSERT_TRUE(WaitForCall("OnInitHDDDone", 2, 5000));
    const std::vector<std::string> want = {"OnInitHDDDone", "OnInvalidFirmware", "OnInitHDDDone"};
    EXPECT_EQ(want, m_pages.calls);
    EXPECT_EQ(3u, m_log->Count("TCP packet pcode is 8"));
    EXPECT_FALSE(m_log->Has("TCP packet pcode is -1"));

    // The server hangs up: logged, nothing else.
    ASSERT_TRUE(hdktest::WaitFor([&] { return m_log->Has("wxSOCKET_LOST"); }, 5000));
    EXPECT_EQ(3u, m_pages.calls.size());
    EXPECT_NE(nullptr, m_ctrl->m_tcpClient);
}

TEST_F(ControllerRequests, ANewConnectionClosesTheOldOneAndDropsItsBytes)
{
    StartAndSelect(R"({"devices": [{"name": "old", "model": "HDX310", "status": 5}]})");
    AddRawHost("10.77.0.99");
    NAS device(*m_ctrl->m_selected);
    device.SetTask("InitHDD");
    NAS raw;
    raw.m_ip1 = "10.77.0.99";

    // Nothing listens yet: refused at once, and a request on that client reports the failure.
    wxStopWatch watch;
    EXPECT_FALSE(m_ctrl->ConnectTCP(raw));
    EXPECT_LT(watch.Time(), 3000);
    m_ctrl->SendInitSystem(device);
    EXPECT_TRUE(m_pages.Has("OnConnectionTimeout"));

    // A peer that sent the first bytes of a reply, then the device: the old connection goes,
    // and its half reply does not spoil the new one's.
    const std::vector<unsigned char> reply =
        HandPacket(8, PCAdapterMAC(0), {0x02, 0x52, 0x41, 0x57, 0, 1, 7, 1}, "ERROR:InitHDD");
    RawServeTCP({std::vector<unsigned char>(reply.begin(), reply.begin() + 20)}, 0);
    ASSERT_TRUE(m_ctrl->ConnectTCP(raw));
    hdktest::Pump(500);
    const size_t files = OpenFiles();
    ASSERT_TRUE(m_ctrl->ConnectTCP(device));
    EXPECT_EQ(files, OpenFiles());
    m_ctrl->SendInitSystem(device);
    ASSERT_TRUE(WaitForCall("OnInitHDDDone", 1));
    hdktest::Pump(300);
    EXPECT_EQ(1u, m_pages.Count("OnInitHDDDone"));
    EXPECT_EQ(1u, m_log->Count("TCP packet pcode is 8"));
    EXPECT_FALSE(m_log->Has("TCP packet pcode is -1"));
}

TEST_F(ControllerRequests, ConfigurationRepliesAreStoredTestedAndFollowedByAQuery)
{
    StartAndSelect(R"({"devices": [
      {"name": "office", "model": "HDX430", "admin_password": "secret"},
      {"name": "old", "model": "HDX-330", "header_version": 1, "admin_password": "admin"}]})");
    // What the controller logs right after it read the Configuration reply.
    auto afterReply = [&]() -> wxString {
        const std::vector<wxString>& m = m_log->messages;
        for (size_t i = m.size(); i-- > 1;)
            if (m[i - 1] == "pcode is 4")
                return m[i];
        return wxString();
    };
    const struct
    {
        const char* password;
        bool tested;
    } cases[] = {{"secret", true}, {"wrong", false}};
    for (const auto& c : cases) {
        NAS* pending = m_ctrl->SnapshotSelected();
        pending->SetAdminPassword(c.password);
        const size_t slots = m_pages.Count("UpdateDeviceSlots");
        const size_t queries = m_lan->Log("office", "GetConfig").size();
        m_ctrl->SendConfiguration(*m_ctrl->m_selected, *pending);
        EXPECT_EQ(NAS_CONFIGURING, m_ctrl->m_selected->m_status);
        ASSERT_TRUE(hdktest::WaitFor(
            [&] { return m_lan->Log("office", "GetConfig").size() > queries; }, 5000))
            << c.password;
        ASSERT_TRUE(
            WaitForCall("UpdateDeviceSlots", slots + 2)); // the reply, then the GetConfig's answer
        EXPECT_EQ(c.tested, afterReply().StartsWith("TestConnection() to http://10.77.0.10"))
            << c.password;
    }

    // A reply whose reachability test fails changes no status: the one reported stays in
    // every map (the follow-up query goes unanswered, so no Discover reply follows).
    ASSERT_TRUE(m_lan->SetFault("office", "port80", "\"closed\""));
    ASSERT_TRUE(m_lan->SetFault("office", "no_reply", "[\"GetConfig\"]"));
    ASSERT_TRUE(m_lan->Control("office", R"({"state": {"status": 5}})")["ok"].Truthy());
    {
        NAS* pending = m_ctrl->SnapshotSelected();
        pending->SetAdminPassword("secret");
        const size_t queries = m_lan->Log("office", "GetConfig").size();
        m_ctrl->SendConfiguration(*m_ctrl->m_selected, *pending);
        ASSERT_TRUE(hdktest::WaitFor(
            [&] { return m_lan->Log("office", "GetConfig").size() > queries; }, 5000));
        EXPECT_TRUE(afterReply().Contains("TestConnection() ")) << afterReply();
        const wxString key = m_lan->Devices()[0].nasId;
        EXPECT_EQ(NAS_UNINITIALIZED, m_ctrl->m_wiredDevices.Find(key)->m_status);
        EXPECT_EQ(NAS_UNINITIALIZED, m_ctrl->m_allDevices.Find(key)->m_status);
    }

    // For an older model the follow-up is a Discover.
    m_ctrl->SetSelected(m_ctrl->m_wiredDevices.Find(m_lan->Devices()[1].mac));
    ASSERT_NE(nullptr, m_ctrl->m_selected);
    NAS* pending = m_ctrl->SnapshotSelected();
    pending->SetAdminPassword("admin");
    const size_t discovers = m_lan->Log("old", "Discover").size();
    m_ctrl->SendConfiguration(*m_ctrl->m_selected, *pending);
    EXPECT_TRUE(
        hdktest::WaitFor([&] { return m_lan->Log("old", "Discover").size() > discovers; }, 5000));
}
