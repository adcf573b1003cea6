// The controller's receiving side on bytes alone: which page each datagram reaches, what is
// dropped, and what the reachability test records. No socket is opened.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <wx/fileconf.h>
#include <wx/sstream.h>

#include "ControllerPackets.h"
#include "HPTController.h"
#include "HPTPacket.h"
#include "InetAddress.h"
#include "RecordingPages.h"

// Fixture that feeds raw datagrams to an HPTController through OnDatagram and records, through
// RecordingPages, the page calls it makes. The adapter list, the reachability probe and the clock
// are lambdas over fixture members, so a test steers them by changing m_reachable and m_now
// between datagrams. Each TEST_F builds a fresh fixture, so maps and windows never carry over from
// one test to the next, but they do carry over between passes of a loop inside one test.
class ControllerRouting : public testing::Test
{
protected:
    void SetUp() override
    {
        // Two PC adapters of our own; the system's are never asked and no socket is opened.
        m_ctrl.m_listAdapters = [] {
            return std::vector<NetAdapter>{Adapter("pc0", 2, 0x01, "10.77.0.1"),
                                           Adapter("pc1", 3, 0x02, "10.78.0.1")};
        };
        m_ctrl.EnumerateNICs();
        m_ctrl.m_activeNIC.Assign(m_ctrl.m_nics[0]);
        // Each probe is logged as "localIP -> host" and answered with whatever m_reachable holds
        // at that moment, with error always 0; m_probes.size() is how the tests count reachability
        // tests.
        m_ctrl.m_reachabilityProbe = [this](const wxString& localIP, const wxString& host,
                                            int& error) {
            m_probes.push_back(std::string((localIP + " -> " + host).utf8_str()));
            error = 0;
            return m_reachable;
        };
        // With the clock bound to m_now, time stands still until a test moves m_now, and claims
        // settle only when the test calls SettleClaims.
        m_ctrl.m_clock = [this] { return m_now; };
        m_pages.ConnectTo(m_ctrl);
        // Receive's default sender is DEVICE_IP, so this makes replies from the default sender
        // count for the selected record; a sender outside its known addresses is ignored, as
        // RepliesAboutTheSelectedDeviceCountOnlyFromWhereItIsKnown shows.
        m_ctrl.m_selected->m_ip1 = DEVICE_IP;
    }

    // A datagram as it arrives from the address from (by default the selected device's).
    void Receive(const ByteString& datagram, size_t count = 0, const char* from = DEVICE_IP)
    {
        // A nonzero count hands over only the first count bytes, as a cut datagram would arrive,
        // and zero passes the whole buffer; count must not exceed datagram.size(). The socket
        // argument is null.
        m_ctrl.OnDatagram(nullptr, InetAddr(std::string(from)), datagram.data(),
                          count != 0 ? count : datagram.size());
    }

    // On pc0's subnet 10.77.0.x, so the active adapter is the one facing it.
    static constexpr const char* DEVICE_IP = "10.77.0.7";

    HPTController m_ctrl;
    RecordingPages m_pages;
    // One entry per reachability test, in the order the tests were made.
    std::vector<std::string> m_probes;
    // The answer the next probe gives; tests flip it between datagrams.
    bool m_reachable = true;
    int64_t m_now = 1000000; // the controller's clock, in milliseconds
};

// Table of datagrams against the page calls each must produce. The calls are compared as whole
// vectors in order, so a missing, extra or reordered call fails the case named by what. In short,
// the table expects: task names match exactly, so a lower-case task routes nowhere; a network
// reply needs the window open (accept 1); the older page acts only on the task it awaits; a
// percent above 100 shows as 100; and stage 0 or 8 gives empty status text.
TEST_F(ControllerRouting, EachReplyReachesItsPageByTaskStatusAndGate)
{
    // Lower-case colon form, the form the maps are searched with; it is the device NetworkReply's
    // block names.
    const std::string device = "00:1a:2b:3c:4d:5e";
    const struct
    {
        const char* what;
        int accept; // m_acceptNetworkReply
        const char* selectedModel;
        ByteString datagram;
        std::vector<std::string> calls;
        // Empty means the older network page waits for no task, so its replies route nowhere.
        const char* awaited = ""; // the task the older network page waits for
    } cases[] = {
        {"wizard network set",
         1,
         "",
         NetworkReply(0x06, 0, "ERROR:WizardNetworkSetting"),
         {"OnNetworkSetDone WizardNetworkSetting"}},
        {"wizard network failed",
         1,
         "",
         NetworkReply(0x06, 2, "ERROR:WizardNetworkSetting"),
         {"OnNetworkSetFailed"}},
        {"network reply outside the wizard's window",
         0,
         "",
         NetworkReply(0x06, 0, "ERROR:WizardNetworkSetting"),
         {}},
        {"older network set",
         1,
         "",
         NetworkReply(0x06, 0, "ERROR:NetworkSetting"),
         {"UploadToolpack " + device},
         "NetworkSetting"},
        {"older network set while the page waits for the tool pack",
         1,
         "",
         NetworkReply(0x06, 0, "ERROR:NetworkSetting"),
         {},
         "ToolPackTransfer"},
        {"older network failed",
         1,
         "",
         NetworkReply(0x06, 2, "ERROR:NetworkSetting"),
         {"ShowConnectionFail"},
         "NetworkSetting"},
        {"older network while the page waits for nothing",
         1,
         "",
         NetworkReply(0x06, 0, "ERROR:NetworkSetting"),
         {}},
        {"tool pack in place",
         1,
         "",
         NetworkReply(0x06, 0, "ERROR:ToolPackTransfer\tInitHDD:1"),
         {"ShowFirmwarePage 1"},
         "ToolPackTransfer"},
        {"tool pack, disk ready",
         1,
         "",
         NetworkReply(0x06, 5, "ERROR:ToolPackTransfer"),
         {"ShowFirmwarePage 0"},
         "ToolPackTransfer"},
        {"tool pack failed",
         1,
         "",
         NetworkReply(0x06, 2, "ERROR:ToolPackTransfer"),
         {"ShowConnectionFail"},
         "ToolPackTransfer"},
        {"unknown task", 1, "", NetworkReply(0x06, 0, "ERROR:SomethingElse"), {}},
        {"task differing in case", 1, "", NetworkReply(0x06, 0, "ERROR:networksetting"), {}},
        {"invalid firmware, any task",
         0,
         "",
         InitSystemReply(8, "Whatever"),
         {"OnInvalidFirmware"}},
        {"disk initialised", 0, "", InitSystemReply(7, "InitHDD"), {"OnInitHDDDone"}},
        {"firmware installed",
         0,
         "",
         InitSystemReply(7, "InstallFirmware"),
         {"OnTaskProgress 100"}},
        {"status 7, other task", 0, "", InitSystemReply(7, "Other"), {}},
        {"other status", 0, "", InitSystemReply(5, "InitHDD"), {}},
        {"stage 1",
         0,
         "HDX430",
         Progress(10, 1),
         {"SetGauge 10", "SetStatusText Changing the password of admin...", "ResetTicks"}},
        {"stage 7",
         0,
         "HDX430",
         Progress(95, 7),
         {"SetGauge 95", "SetStatusText Adding users...", "ResetTicks"}},
        {"stage 0", 0, "HDX430", Progress(0, 0), {"SetGauge 0", "SetStatusText ", "ResetTicks"}},
        {"stage 8, percent past 100",
         0,
         "HDX430",
         Progress(150, 8),
         {"SetGauge 100", "SetStatusText ", "ResetTicks"}},
        {"progress of an HDX310", 0, "HDX310", Progress(80, 6), {"OnTaskProgress 80"}},
        {"reply to another adapter of ours",
         1,
         "",
         NetworkReply(0x06, 2, "ERROR:WizardNetworkSetting").Set(4, OTHER_ADAPTER_MAC),
         {"OnNetworkSetFailed"}},
        {"reply to another PC",
         1,
         "",
         NetworkReply(0x06, 2, "ERROR:WizardNetworkSetting").Set(4, FOREIGN_MAC),
         {}},
        {"bad magic", 1, "", InitSystemReply(8, "x").Set(1, {0x43}), {}},
        {"length field below a header", 1, "", InitSystemReply(8, "x").SetLengthField(11), {}},
        {"our own InitSystem request heard back",
         1,
         "",
         InitSystemReply(8, "x").Set(3, {0x07}),
         {}},
        {"a code nobody handles", 1, "", InitSystemReply(8, "x").Set(3, {0x33}), {}},
    };
    // Every per-case input is set anew at the top of each pass, because the controller and pages
    // keep state between passes. Further table rules: a reply naming another of our adapters' MACs
    // still routes, while a foreign PC's MAC is dropped. Bad magic, a length field of 11, an
    // echoed code 0x07 and the unhandled code 0x33 are each dropped without a page call.
    for (const auto& c : cases) {
        m_pages.calls.clear();
        m_ctrl.m_acceptNetworkReply = static_cast<uint8_t>(c.accept);
        // The model decides how progress is shown: with one model ID each Progress becomes
        // SetGauge, SetStatusText and ResetTicks, and with the other it becomes a single
        // OnTaskProgress carrying the percent.
        m_ctrl.m_selected->m_modelID = c.selectedModel;
        m_pages.awaitedTask = c.awaited;
        Receive(c.datagram);
        // The check that follows holds the window where the case set it: in none of these cases
        // does routing open or close it.
        EXPECT_EQ(c.calls, m_pages.calls) << c.what;
        // Only the pages open and close the window for network replies.
        EXPECT_EQ(c.accept, m_ctrl.m_acceptNetworkReply) << c.what;
    }
    // The older network page's reply is kept under the device's first MAC.
    EXPECT_NE(nullptr, m_ctrl.m_allDevices.Find(device));
    // Checked once after the loop: neither map is cleared between passes, so later cases that
    // route nowhere leave the stored device in place.
    EXPECT_NE(nullptr, m_ctrl.m_wiredDevices.Find(device));
}

// The datagram is the reply plus three trailing bytes "\tx:", with its header length overwritten
// per case, and Receive passes only the arrived bytes. A datagram counts only if at least the
// declared length arrived. "whole" passes reply.size() bytes, so the trailing three never arrive,
// and it routes. "trailing bytes" passes all reply.size() + 3 while declaring reply.size(), and
// the surplus is ignored. "one byte missing" hands over reply.size() - 1 bytes against
// reply.size() declared and is dropped.
TEST_F(ControllerRouting, ADatagramShorterThanItsHeaderSaysIsDropped)
{
    // Opened once for all cases; the previous test shows that routing leaves the window as set.
    m_ctrl.m_acceptNetworkReply = 1;
    // Status 2 makes a routed reply show as OnNetworkSetFailed, the one call the loop looks for.
    // "\tDDNS:1" is seven bytes, so the case at reply.size() - 7 ends exactly after
    // WizardNetworkSetting: a reply that would parse, but is still shorter than declared.
    const ByteString reply = NetworkReply(0x06, 2, "ERROR:WizardNetworkSetting\tDDNS:1");
    const struct
    {
        const char* what;
        size_t arrived;
        size_t declared;
        bool routed;
    } cases[] = {
        {"whole", reply.size(), reply.size(), true},
        {"one byte missing", reply.size() - 1, reply.size(), false},
        {"the text cut behind the task", reply.size() - 7, reply.size(), false},
        {"only the header arrived", 12, reply.size(), false},
        {"trailing bytes behind the declared length", reply.size() + 3, reply.size(), true},
        {"header declares more than a packet can hold", reply.size(), 4313, false},
    };
    for (const auto& c : cases) {
        m_pages.calls.clear();
        ByteString datagram = reply;
        // Three bytes beyond reply.size(), handed over only in the "trailing bytes" case.
        datagram.Text("\tx:");
        // Replaces the length the reply carried with the case's declared value.
        datagram.SetLengthField(c.declared);
        Receive(datagram, c.arrived);
        EXPECT_EQ(c.routed, m_pages.Has("OnNetworkSetFailed")) << c.what;
    }

    // A burst of cut Discover replies makes no reachability test at all.
    ByteString discover = DiscoverReply({0x00, 0x1a, 0x2b, 0x3c, 0x4d, 0x5e}, 10, 77, 0, 9);
    // Every cut from the bare 12-byte header up to one byte short of the whole reply; none may
    // start a reachability test or add a device.
    for (size_t cut = 12; cut < discover.size(); ++cut)
        Receive(discover, cut);
    EXPECT_TRUE(m_probes.empty());
    EXPECT_EQ(0u, m_ctrl.m_allDevices.size());
}

// The 0x42 and 0x4A replies write their result, admin flag and shares into the selected record,
// with no page call.
TEST_F(ControllerRouting, AuthAndWizConfigRepliesFillTheSelectedRecord)
{
    NAS* selected = m_ctrl.m_selected;
    // Seeded so that the first case can show an empty SHARELIST leaving the existing share alone.
    selected->AddShare("old,rw");
    const struct
    {
        const char* text;
        int result;
        int admin;
        size_t shares;
    } cases[] = {
        {"ERRCODE:2\tSHARELIST:\tISADMIN:No", 2, 0, 1}, // no list: the shares stay
        {"ERRCODE:0\tSHARELIST:public,rw;photo,r;\tISADMIN:Yes", 0, 1, 2},
    };
    for (const auto& c : cases) {
        // Reset so that a reply which sets no result would show as AUTH_PENDING.
        selected->m_result = AUTH_PENDING;
        Receive(Header(0x42).Text(c.text).SetLengthField());
        EXPECT_EQ(c.result, selected->m_result) << c.text;
        EXPECT_EQ(c.admin, selected->m_isAdmin) << c.text;
        // The second case yields 2 shares, not 3: the list replaces the seeded share, and the
        // trailing ';' adds no empty entry.
        EXPECT_EQ(c.shares, selected->GetShares().size()) << c.text;
    }

    // A result that is missing or no number is unknown, never a success.
    const struct
    {
        int code;
        const char* text;
        int result;
    } results[] = {
        {0x42, "ERRCODE:2\tISADMIN:No", AUTH_BAD_PASSWORD},
        {0x42, "ERRCODE: 0 \tISADMIN:Yes", AUTH_OK},
        {0x42, "ISADMIN:Yes", AUTH_UNREADABLE},
        {0x42, "ERRCODE:\tISADMIN:Yes", AUTH_UNREADABLE},
        {0x42, "ERRCODE:OK\tISADMIN:Yes", AUTH_UNREADABLE},
        {0x42, "ERRCODE:0x\tISADMIN:Yes", AUTH_UNREADABLE},
        {0x4A, "ERR_CODE:2", WIZ_RESULT_USER_ADD_FAILED},
        {0x4A, "ERR_CODE:-7", -7},
        {0x4A, "DDNS:1", WIZ_RESULT_UNREADABLE},
        {0x4A, "ERR_CODE:none", WIZ_RESULT_UNREADABLE},
        {0x4A, "ERR_CODE:+", WIZ_RESULT_UNREADABLE},
    };
    // Blanks around the number are allowed, so "ERRCODE: 0 " gives AUTH_OK, and a minus sign
    // passes through as -7. A missing key, an empty value, letters, "0x" or a lone "+" each give
    // that reply kind's unreadable value, never a success.
    for (const auto& c : results) {
        selected->m_result = c.code == 0x42 ? int(AUTH_PENDING) : int(WIZ_RESULT_PENDING);
        Receive(c.code == 0x42 ? Header(0x42).Text(c.text).SetLengthField()
                               : NetworkReply(0x4A, 0, c.text));
        EXPECT_EQ(c.result, selected->m_result) << c.text;
    }
    // None of these replies reaches a page.
    EXPECT_TRUE(m_pages.calls.empty());
}

// Replies about the selected device count only from its first address, its second address, or an
// address it was asked to move to; a stranger's otherwise valid reply changes neither pages nor
// record. Selecting another device drops the addresses learned for the previous one.
TEST_F(ControllerRouting, RepliesAboutTheSelectedDeviceCountOnlyFromWhereItIsKnown)
{
    const char* const stranger = "10.77.0.99";
    NAS* selected = m_ctrl.m_selected;
    // The second port lies on pc1's 10.78.0.x subnet.
    selected->m_ip2 = "10.78.0.7";
    m_ctrl.m_acceptNetworkReply = 1;
    // With the window open and a task awaited, a network reply from a known sender would route, so
    // the empty call lists below come from the sender check alone.
    m_pages.awaitedTask = "NetworkSetting";
    const ByteString authOK = Header(0x42).Text("ERRCODE:0").SetLengthField();
    const struct
    {
        const char* what;
        ByteString datagram;
        const char* from;
        std::vector<std::string> calls;
        int result; // the selected record's afterwards
    } cases[] = {
        {"login accepted by a stranger", authOK, stranger, {}, AUTH_PENDING},
        {"settings applied, says a stranger",
         NetworkReply(0x4A, 0, "ERR_CODE:0"),
         stranger,
         {},
         AUTH_PENDING},
        {"progress from a stranger", Progress(50, 6), stranger, {}, AUTH_PENDING},
        {"network set, says a stranger",
         NetworkReply(0x06, 0, "ERROR:WizardNetworkSetting"),
         stranger,
         {},
         AUTH_PENDING},
        {"disk initialised, says a stranger",
         InitSystemReply(7, "InitHDD"),
         stranger,
         {},
         AUTH_PENDING},
        {"login accepted by the device's first port", authOK, DEVICE_IP, {}, AUTH_OK},
        {"login accepted by its second port", authOK, "10.78.0.7", {}, AUTH_OK},
        {"progress from the device",
         Progress(50, 6),
         DEVICE_IP,
         {"SetGauge 50", "SetStatusText Creating volume...", "ResetTicks"},
         AUTH_PENDING},
    };
    for (const auto& c : cases) {
        m_pages.calls.clear();
        selected->m_result = AUTH_PENDING;
        Receive(c.datagram, 0, c.from);
        EXPECT_EQ(c.calls, m_pages.calls) << c.what;
        EXPECT_EQ(c.result, selected->m_result) << c.what;
    }

    // Any host may announce a device of its own; speaking for the selected one, only that
    // device counts.
    Receive(DiscoverReply({0x00, 0x1a, 0x2b, 0x3c, 0x4d, 0x77}, 10, 77, 0, 99), 0, stranger);
    EXPECT_NE(nullptr, m_ctrl.m_allDevices.Find("00:1a:2b:3c:4d:77"));
    // The device announces itself from DEVICE_IP, the default sender, which gives the wired map an
    // entry to select next.
    Receive(DiscoverReply({0x00, 0x1a, 0x2b, 0x3c, 0x4d, 0x5e}, 10, 77, 0, 7));
    NAS* listed = m_ctrl.m_wiredDevices.Find("00:1a:2b:3c:4d:5e");
    ASSERT_NE(nullptr, listed);
    // From here on the selected record is this map entry, so the checks below are about it until
    // the original is put back.
    m_ctrl.SetSelected(listed);
    // From the selected device's own address, a reply that names another device is not about
    // the selected one.
    for (const bool another : {false, true}) {
        m_pages.calls.clear();
        ByteString reply = NetworkReply(0x06, 0, "ERROR:NetworkSetting");
        // HEADER_SIZE is where the block's MAC starts, so the reply names the device ending in
        // 0x77 while still coming from the selected device's address.
        if (another)
            reply.Set(HPTPacket::HEADER_SIZE, {0x00, 0x1a, 0x2b, 0x3c, 0x4d, 0x77});
        Receive(reply, 0, "10.77.0.7");
        EXPECT_EQ(another ? std::vector<std::string>{}
                          : std::vector<std::string>{"UploadToolpack 00:1a:2b:3c:4d:5e"},
                  m_pages.calls)
            << another;
    }
    // The stranger's own device keeps the address it announced from.
    EXPECT_EQ("10.77.0.99", m_ctrl.m_allDevices.Find("00:1a:2b:3c:4d:77")->GetIP1());
    Receive(DiscoverReply({0x00, 0x1a, 0x2b, 0x3c, 0x4d, 0x5e}, 10, 77, 0, 99), 0, stranger);
    Receive(NetworkReply(0x04, 5, "MOD_ID:HDX430").Set(2, {1}).Set(36, {10, 77, 0, 99}), 0,
            stranger);
    EXPECT_EQ("10.77.0.7", listed->GetIP1());
    listed->m_result = AUTH_PENDING;
    Receive(authOK, 0, stranger);
    EXPECT_EQ(AUTH_PENDING, listed->m_result);
    // Put back before the next part, which works on the fixture's own record again.
    m_ctrl.SetSelected(selected);

    // Asked to take a new address, the device answers from there, and announces where it is.
    NAS request(*selected);
    request.m_ip1 = "10.77.0.50";
    request.SetTask("NetworkSetting");
    ASSERT_EQ(ENCODE_OK, m_ctrl.SendConfigNetwork(request));
    m_pages.calls.clear();
    ByteString moved = NetworkReply(0x06, 0, "ERROR:NetworkSetting");
    moved.Set(36, {10, 77, 0, 60}); // the block's address: where it ended up
    Receive(moved, 0, "10.77.0.50");
    EXPECT_EQ(std::vector<std::string>{"UploadToolpack 00:1a:2b:3c:4d:5e"}, m_pages.calls);
    // Both the address asked for and the one the block reported now count for a login answer.
    for (const char* from : {"10.77.0.50", "10.77.0.60"}) {
        selected->m_result = AUTH_PENDING;
        Receive(authOK, 0, from);
        EXPECT_EQ(AUTH_OK, selected->m_result) << from;
    }

    // Another device selected: what the first one was known at no longer counts.
    NAS other;
    other.m_ip1 = "10.77.0.8";
    m_ctrl.SetSelected(&other);
    Receive(authOK, 0, "10.77.0.50");
    EXPECT_EQ(0, other.m_result);
    other.m_result = AUTH_PENDING;
    Receive(authOK, 0, "10.77.0.8");
    EXPECT_EQ(AUTH_OK, other.m_result);
    // other is a local that dies at the end of this body, while m_ctrl lives on in the fixture, so
    // the selection goes back to the fixture's record first.
    m_ctrl.SetSelected(selected);
}

TEST_F(ControllerRouting, DiscoverRepliesAreTestedFromTheAdapterOnTheDevicesSubnet)
{
    const std::vector<int> first = {0x00, 0x1a, 0x2b, 0x3c, 0x4d, 0x01},
                           second = {0x00, 0x1a, 0x2b, 0x3c, 0x4d, 0x02};
    m_reachable = true;
    Receive(DiscoverReply(first, 10, 78, 0, 9), 0, "10.78.0.9"); // on the second adapter's subnet
    // Set between the two replies, so the first device is reached and the second is not.
    m_reachable = false;
    Receive(DiscoverReply(second, 192, 168, 5, 9), 0,
            "192.168.5.9"); // on no subnet of ours: the active adapter
    const std::vector<std::string> probes = {"10.78.0.1 -> 10.78.0.9", "10.77.0.1 -> 192.168.5.9"};
    EXPECT_EQ(probes, m_probes);

    // Reachable: online everywhere. Not reachable: the map of all devices says so, the listed
    // entry keeps what the device reported.
    EXPECT_EQ(NAS_ONLINE, m_ctrl.m_allDevices.Find("00:1a:2b:3c:4d:01")->m_status);
    EXPECT_EQ(NAS_ONLINE, m_ctrl.m_wiredDevices.Find("00:1a:2b:3c:4d:01")->m_status);
    EXPECT_EQ(NAS_UNREACHABLE, m_ctrl.m_allDevices.Find("00:1a:2b:3c:4d:02")->m_status);
    EXPECT_EQ(NAS_UNINITIALIZED, m_ctrl.m_wiredDevices.Find("00:1a:2b:3c:4d:02")->m_status);
    // One slot update per Discover reply.
    EXPECT_EQ(2u, m_pages.Count("UpdateDeviceSlots"));
}

// A Discover reply for the MAC saved under [Selected] refreshes the selected record's address,
// status and shares; the address reaches the config only after DeviceClaims::WINDOW_MS.
TEST_F(ControllerRouting, TheSavedDevicesReplyRefreshesTheSelectedRecord)
{
    // The saved MAC is upper case, while replies are keyed in lower case, and the match still
    // succeeds. The ShareList ends up as two shares: "tail", which has no comma, is not kept.
    wxStringInputStream text(
        "[Selected]\nMAC1=00:1A:2B:3C:4D:5E\n[xFerry]\nShareList=public,rw;photo,rw;tail\n");
    wxFileConfig config(text);
    m_ctrl.SetConfig(&config);
    // The reply arrives at 1000000 ms. At 1000000 + WINDOW_MS - 1 nothing is saved yet; at exactly
    // 1000000 + WINDOW_MS the address is.
    Receive(DiscoverReply({0x00, 0x1a, 0x2b, 0x3c, 0x4d, 0x5e}, 10, 77, 0, 9));
    // The address is saved once no other host has answered for the device for a while.
    m_now += DeviceClaims::WINDOW_MS - 1;
    m_ctrl.SettleClaims();
    EXPECT_EQ("", config.Read("/xFerry/IP", ""));
    m_now += 1;
    m_ctrl.SettleClaims();
    // config is a local and m_ctrl outlives it in the fixture, so the controller is detached here;
    // reading config afterwards still works, because config is alive until the end of the body.
    m_ctrl.SetConfig(nullptr);

    EXPECT_EQ("10.77.0.9", m_ctrl.m_selected->GetIP1());
    EXPECT_EQ(NAS_ONLINE, m_ctrl.m_selected->m_status);
    EXPECT_EQ(1u, m_probes.size()); // the reply's test speaks for the selected record too
    EXPECT_TRUE(m_pages.Has("RepaintDevicePage"));
    const wxArrayString shares = m_ctrl.m_selected->GetShares();
    ASSERT_EQ(2u, shares.size());
    EXPECT_EQ("photo,rw", shares[1]);
    EXPECT_EQ("10.77.0.9", config.Read("/xFerry/IP", ""));
}

TEST_F(ControllerRouting, EachSenderIsTestedOnceInADiscoveryRound)
{
    // Version 1 replies, keyed by their MACs: the device numbered last, its web address host.
    const auto reply = [](int last, int host) {
        return DiscoverReply({0x00, 0x1a, 0x2b, 0x3c, 0x4d, last}, 10, 77, 0, host);
    };
    // -1 when the map has no record; the key uses lower-case hex to match the maps.
    const auto allStatus = [&](int last) {
        const wxString key = wxString::Format("00:1a:2b:3c:4d:%02x", last);
        const NAS* record = m_ctrl.m_allDevices.Find(key);
        return record != nullptr ? int(record->m_status) : -1;
    };
    const struct
    {
        const char* what;
        int device;
        int host;
        const char* from;
        bool reachable; // the answer of a test made now
        size_t probes;  // tests made so far
        int status;     // in the map of all devices
    } steps[] = {
        {"a host's first reply is tested", 1, 7, "10.77.0.7", true, 1, NAS_ONLINE},
        {"its reply for another device gets that outcome", 2, 7, "10.77.0.7", false, 1, NAS_ONLINE},
        {"its reply naming another web address counts as not reached", 3, 8, "10.77.0.7", true, 1,
         NAS_UNREACHABLE},
        {"another host is tested", 4, 8, "10.77.0.8", false, 2, NAS_UNREACHABLE},
        {"and keeps its outcome", 5, 8, "10.77.0.8", true, 2, NAS_UNREACHABLE},
    };
    for (const auto& s : steps) {
        m_reachable = s.reachable;
        Receive(reply(s.device, s.host), 0, s.from);
        EXPECT_EQ(s.probes, m_probes.size()) << s.what;
        EXPECT_EQ(s.status, allStatus(s.device)) << s.what;
    }

    // An older model's Configuration reply asks again with a Discover: the round goes on.
    m_reachable = false;
    // Sent from the already probed host with m_reachable false. The following reply still finds
    // step one's outcome, so the count stays at two and device 1 stays ONLINE.
    Receive(NetworkReply(0x04, 5, "MOD_ID:HDX-330\tNAS_ID:1@2"), 0, "10.77.0.7");
    Receive(reply(1, 7), 0, "10.77.0.7");
    EXPECT_EQ(2u, m_probes.size());
    EXPECT_EQ(NAS_ONLINE, allStatus(1));

    // A discovery or a query of ours starts a new round: each host is tested again.
    const std::function<void()> queries[] = {[&] { m_ctrl.SendDiscover(); },
                                             [&] { m_ctrl.SendGetConfig(); }};
    // m_reachable is still false from above, so after each query the reply for device 1 gets one
    // fresh probe answering false, and device 2 from the same host reuses it and becomes
    // UNREACHABLE.
    for (const auto& send : queries) {
        const size_t before = m_probes.size();
        send();
        Receive(reply(1, 7), 0, "10.77.0.7");
        Receive(reply(2, 7), 0, "10.77.0.7");
        EXPECT_EQ(before + 1, m_probes.size());
        EXPECT_EQ(NAS_UNREACHABLE, allStatus(2));
    }
}

// A Configuration reply with status 2 gets no probe, one with status 5 does; both update the
// slots, hence two updates.
TEST_F(ControllerRouting, AConfigurationReplyThatFailedIsNotTested)
{
    Receive(NetworkReply(0x04, 2, "MOD_ID:HDX430\tNAS_ID:1@2"));
    EXPECT_TRUE(m_probes.empty());
    Receive(NetworkReply(0x04, 5, "MOD_ID:HDX430\tNAS_ID:1@2"));
    EXPECT_EQ(1u, m_probes.size());
    EXPECT_EQ(2u, m_pages.Count("UpdateDeviceSlots"));
}

// A refusal reaches the page only as the answer to a request that was sent, for the device it was
// sent for, and only once. Before any send, a refusal counts 0. After a send, a refusal naming
// another MAC counts 0, the right one counts 1, and a repeat stays at 1. After the second send,
// the applied reply answers the request, so the later refusal also stays at 1.
TEST_F(ControllerRouting, OnlyTheAnswerToTheSettingsSentReportsThemRefused)
{
    // A device key, so the request encodes (nothing is sent: no socket is open).
    m_ctrl.m_selected->m_key = DeviceKeyText();
    ASSERT_FALSE(m_ctrl.m_selected->m_key.empty());
    NAS edited;
    edited.m_mac1 = {0x00, 0x1a, 0x2b, 0x3c, 0x4d, 0x5e}; // the device NetworkReply speaks for
    edited.m_hostname = "nas-two";
    edited.m_ip1 = "10.77.0.7";
    edited.m_mask1 = "255.255.255.0";
    edited.m_adminPassword = "admin-pw";

    const ByteString refused = NetworkReply(0x04, 2, "MOD_ID:HDX430");
    const ByteString applied = NetworkReply(0x04, 5, "MOD_ID:HDX430");
    ByteString otherRefused = refused;
    otherRefused.Set(17, {0x77}); // the last byte of the block's MAC: another device
    const auto refusals = [&] { return m_pages.Count("OnConfigurationRefused"); };

    Receive(refused); // nothing was sent: no answer of ours
    EXPECT_EQ(0u, refusals());

    ASSERT_EQ(ENCODE_OK, m_ctrl.SendConfiguration(*m_ctrl.m_selected, edited));
    Receive(otherRefused);
    EXPECT_EQ(0u, refusals());
    Receive(refused);
    EXPECT_EQ(1u, refusals());
    Receive(refused); // the request was answered already
    EXPECT_EQ(1u, refusals());

    ASSERT_EQ(ENCODE_OK, m_ctrl.SendConfiguration(*m_ctrl.m_selected, edited));
    Receive(applied);
    Receive(refused); // after the answer
    EXPECT_EQ(1u, refusals());
}

// With no socket open the request is refused at once, and no page hears of it.
TEST_F(ControllerRouting, InitSystemWithoutAConnectionSendsNothing)
{
    NAS device;
    device.SetTask("InitHDD");
    EXPECT_EQ(SEND_NO_CONNECTION, m_ctrl.SendInitSystem(device));
    EXPECT_TRUE(m_pages.calls.empty());
}

// While the request sent names WizardNetworkSetting, replies echoing other tasks are ignored, and,
// unlike in the first test, the device is not stored.
TEST_F(ControllerRouting, ANetworkReplyCountsOnlyWithTheTaskThatWasSent)
{
    NAS request;
    request.SetTask("WizardNetworkSetting");
    ASSERT_EQ(ENCODE_OK, m_ctrl.SendConfigNetwork(request));
    // Opened after the send; any network reply needs the window open to route, as the first test's
    // "outside the wizard's window" case shows.
    m_ctrl.m_acceptNetworkReply = 1;

    // An answer echoing the older network page's task while the wizard waits starts nothing.
    Receive(NetworkReply(0x06, 0, "ERROR:NetworkSetting"));
    Receive(NetworkReply(0x06, 0, "ERROR:ToolPackTransfer"));
    EXPECT_TRUE(m_pages.calls.empty());
    EXPECT_EQ(nullptr, m_ctrl.m_allDevices.Find("00:1a:2b:3c:4d:5e"));

    Receive(NetworkReply(0x06, 0, "ERROR:WizardNetworkSetting"));
    EXPECT_EQ(std::vector<std::string>{"OnNetworkSetDone WizardNetworkSetting"}, m_pages.calls);
}

// While the pages report an install under way, replies from the installed device's address reach
// the install page, whichever device is selected. A stranger naming that device gets nothing, and
// so does its address once no install runs; the selected device's own progress still drives the
// gauge.
TEST_F(ControllerRouting, TheInstallPageHearsTheDeviceItInstallsWhicheverDeviceIsSelected)
{
    // An older device under install (the one the replies speak for), while the user looks at
    // another one.
    NAS installed;
    installed.m_mac1 = {0x00, 0x1a, 0x2b, 0x3c, 0x4d, 0x5e};
    installed.m_ip1 = "10.77.0.20";
    installed.m_modelID = "HDX-330";
    m_ctrl.m_selected->m_modelID = "HDX430";
    const char* const at = "10.77.0.20";
    ByteString selectedProgress = Progress(50, 6);
    selectedProgress.Set(17, {0x77}); // another device's MAC: the selected one's
    const struct
    {
        const char* what;
        bool installing;
        ByteString datagram;
        const char* from;
        std::vector<std::string> calls;
    } cases[] = {
        {"progress of the install", true, Progress(40, 0), at, {"OnTaskProgress 40"}},
        {"and again", true, Progress(45, 0), at, {"OnTaskProgress 45"}},
        {"its disk initialised", true, InitSystemReply(7, "InitHDD"), at, {"OnInitHDDDone"}},
        {"its image refused",
         true,
         InitSystemReply(8, "InstallFirmware"),
         at,
         {"OnInvalidFirmware"}},
        {"a stranger naming it", true, Progress(40, 0), "10.77.0.99", {}},
        {"its progress once no install runs", false, Progress(40, 0), at, {}},
        {"the selected device's progress meanwhile",
         true,
         selectedProgress,
         DEVICE_IP,
         {"SetGauge 50", "SetStatusText Creating volume...", "ResetTicks"}},
    };
    for (const auto& c : cases) {
        m_pages.calls.clear();
        // nullptr means no install is running.
        m_pages.installed = c.installing ? &installed : nullptr;
        Receive(c.datagram, 0, c.from);
        EXPECT_EQ(c.calls, m_pages.calls) << c.what;
    }

    // Another host answers for it beside it in one discovery: neither is heard meanwhile.
    m_pages.installed = &installed;
    m_ctrl.SendDiscover();
    Receive(DiscoverReply(DEVICE_MAC, 10, 77, 0, 20), 0, at);
    Receive(DiscoverReply(DEVICE_MAC, 10, 77, 0, 99), 0, "10.77.0.99");
    m_pages.calls.clear();
    Receive(Progress(50, 0), 0, at);
    EXPECT_EQ(std::vector<std::string>{}, m_pages.calls);
    // installed is a local about to die, while m_pages outlives this body in the fixture, so the
    // pointer is cleared.
    m_pages.installed = nullptr;
}
