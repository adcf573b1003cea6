// Discovery against simulated devices: keys, maps, reachability, the saved device, dropped datagrams.
#include <gtest/gtest.h>

#include <algorithm>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <wx/stopwatch.h>
#include <wx/utils.h>

#include "ControllerFixture.h"
#include "HPTPacket.h"
#include "InetAddress.h"
#include "LoopWatch.h"
#include "MACText.h"
#include "TestLoop.h"
#include "TopologyPageReport.h"

namespace {

// True when the device logged a Discover sent from this address and port.
bool HeardDiscoverFrom(const hdktest::SimLan& lan, const std::string& device,
                       const std::string& from)
{
    for (const hdktest::SimJson& entry : lan.Log(device, "Discover"))
        if (entry["from"].Str() == from)
            return true;
    return false;
}

// A Discover reply block: device MAC, status, DHCP, 16-byte name, address, mask, gateway,
// DNS-auto and two DNS servers.
std::vector<unsigned char> DiscoverBlock(const unsigned char mac[6], const char* name,
                                         const unsigned char ip[4])
{
    std::vector<unsigned char> b(mac, mac + 6);
    b.push_back(1);
    b.push_back(0);
    std::string n(name);
    n.resize(16, '\0');
    b.insert(b.end(), n.begin(), n.end());
    b.insert(b.end(), ip, ip + 4);
    const unsigned char mask[4] = {255, 255, 255, 0};
    b.insert(b.end(), mask, mask + 4);
    b.insert(b.end(), 4, 0);
    b.push_back(0);
    b.insert(b.end(), 8, 0);
    return b;
}

} // namespace

using ControllerDiscovery = ControllerFixture;

TEST_F(ControllerDiscovery, KeysDevicesByHeaderVersionIntoWiredAndWirelessMaps)
{
    StartLan(R"({"lan": {"subnet": "10.77.0"}, "devices": [
      {"name": "v1", "model": "HDX-330", "header_version": 1},
      {"name": "v2", "model": "NAS-460", "header_version": 2},
      {"name": "v3", "model": "HDX430", "header_version": 3, "url": "http://10.77.0.12:8080/web"},
      {"name": "wl", "model": "NAS-W220", "header_version": 2, "wireless": true},
      {"name": "noid", "model": "NAS-460", "header_version": 2, "items_omit": ["NAS_ID"]},
      {"name": "duo", "model": "HDX-4401", "header_version": 1, "ports": [{"ip": "0.0.0.0"}, {}]},
      {"name": "duo2", "model": "HDX-4401", "header_version": 1, "ports": 2},
      {"name": "split", "model": "NAS-460", "header_version": 2,
       "ports": [{"address": "10.78.0.20/24", "segment": 2}, {"address": "10.77.0.30/24", "segment": 1}]}
    ]})");
    ASSERT_EQ(1u, m_ctrl->m_udpSockets.size());
    ASSERT_TRUE(DiscoverDevices(8));
    hdktest::Pump(300); // a second reply of any device would show as a ninth entry

    const struct
    {
        const char* key;
        const char* url;
        bool wireless;
    } want[] = {
        {"02:4e:41:53:00:00", "http://10.77.0.10", false},          // version 1: first MAC
        {"00:00:41:53:01:00", "http://10.77.0.11", false},          // version 2: identity
        {"00:00:41:53:02:00", "http://10.77.0.12:8080/web", false}, // version 3: URL as reported
        {"00:00:41:53:03:00", "http://10.77.0.13", true},
        {"00:00:00:00:00:00", "http://10.77.0.14", false}, // version 2 without identity
        {"02:4e:41:53:05:01", "http://10.77.0.15", false}, // first port without address
        {"02:4e:41:53:06:00", "http://10.77.0.16", false},
        {"00:00:41:53:07:00", "http://10.77.0.30", false}, // version 2: the port on our subnet
    };
    EXPECT_EQ(8u, m_ctrl->m_allDevices.size());
    EXPECT_EQ(7u, m_ctrl->m_wiredDevices.size());
    EXPECT_EQ(1u, m_ctrl->m_wirelessDevices.size());
    for (const auto& w : want) {
        const NASHashMap& map = w.wireless ? m_ctrl->m_wirelessDevices : m_ctrl->m_wiredDevices;
        const NAS* r = map.Find(w.key);
        ASSERT_NE(nullptr, r) << w.key;
        EXPECT_EQ(wxString(w.url), r->GetURL()) << w.key;
        EXPECT_EQ(NAS_ONLINE, r->m_status) << w.key;
        EXPECT_EQ(m_ctrl->m_udpSockets[0], r->m_replySocket) << w.key;
        EXPECT_NE(nullptr, m_ctrl->m_allDevices.Find(w.key)) << w.key;
    }
    EXPECT_EQ(8u, m_pages.Count("UpdateDeviceSlots"));
    // The address is chosen after the entry of all devices is stored: that one keeps the URL reported.
    EXPECT_EQ("http://10.78.0.20", m_ctrl->m_allDevices.Find("00:00:41:53:07:00")->GetURL());
    EXPECT_TRUE(m_log->Has("pcode is 1")); // our own broadcast, heard back and dropped
    EXPECT_TRUE(m_log->Has("Status of http://10.77.0.15 is Online"));

    // A new discovery marks the listed devices down until they answer again.
    NAS* kept = m_ctrl->m_wiredDevices.Find("02:4e:41:53:00:00");
    m_ctrl->SendDiscover();
    EXPECT_EQ(NAS_DOWN, kept->m_status);
    EXPECT_EQ(NAS_ONLINE, m_ctrl->m_allDevices.Find("02:4e:41:53:00:00")->m_status);
    ASSERT_TRUE(hdktest::WaitFor([&] { return kept->m_status == NAS_ONLINE; }, 8000));
    EXPECT_EQ(kept,
              m_ctrl->m_wiredDevices.Find("02:4e:41:53:00:00")); // same record, refreshed in place
}

TEST_F(ControllerDiscovery, ReachabilityTestOnPort80)
{
    StartLan(R"({"devices": [
      {"name": "up", "status": 1},
      {"name": "refused", "status": 5, "faults": {"port80": "closed"}},
      {"name": "dropped", "status": 5, "faults": {"port80": "drop"}}
    ]})");
    wxStopWatch watch;
    ASSERT_TRUE(DiscoverDevices(3, 20000));
    EXPECT_GE(watch.Time(), 9500); // the silent device is waited for the full 10 seconds

    const char* up = "00:00:41:53:00:00";
    const char* refused = "00:00:41:53:01:00";
    const char* dropped = "00:00:41:53:02:00";
    EXPECT_EQ(NAS_ONLINE, m_ctrl->m_wiredDevices.Find(up)->m_status);
    EXPECT_EQ(NAS_ONLINE, m_ctrl->m_allDevices.Find(up)->m_status);
    for (const char* key : {refused, dropped}) {
        EXPECT_EQ(NAS_UNINITIALIZED, m_ctrl->m_wiredDevices.Find(key)->m_status)
            << key; // as reported
        EXPECT_EQ(NAS_UNREACHABLE, m_ctrl->m_allDevices.Find(key)->m_status) << key;
    }
    EXPECT_TRUE(m_log->Has("TestConnection() to http://10.77.0.10 successes!!!"));

    // Hosts that are no device address fail at once, without a connection (port 80 of this
    // PC answers now, so a connection to 0.0.0.0 or a looked-up name would succeed); every
    // test's socket is released whatever the outcome.
    hdktest::Pump(100);
    const size_t files = OpenFiles();
    const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in any = {};
    any.sin_family = AF_INET;
    any.sin_port = htons(80);
    ASSERT_EQ(0, bind(listener, reinterpret_cast<sockaddr*>(&any), sizeof any));
    ASSERT_EQ(0, listen(listener, 16));
    const struct
    {
        const char* url;
        bool reachable;
    } cases[] = {
        {"", false},
        {"http://", false},
        {"http://0.0.0.0", false},
        {"http://0.0.0.0:80/", false},
        {"http://localhost", false},
        {"http://nas.local/", false},
        {"http://10.77.0", false},
        {"https://10.77.0.10:443/admin", true},
        {"10.77.0.10", true},
        {"http://10.77.0.11", false},
    };
    for (const auto& c : cases) {
        NAS record;
        record.SetURL(c.url);
        wxStopWatch one;
        EXPECT_EQ(c.reachable, m_ctrl->TestConnection(record)) << c.url;
        EXPECT_LT(one.Time(), 2000) << c.url;
    }
    close(listener);
    hdktest::Pump(100);
    EXPECT_EQ(files, OpenFiles());
}

TEST_F(ControllerDiscovery, RefreshesTheSavedDeviceWithItsXFerryShares)
{
    StartLan(R"({"devices": [
      {"name": "office", "model": "HDX430", "hostname": "OfficeNAS"},
      {"name": "other", "model": "NAS-460", "hostname": "Other"}
    ]})");
    m_config->Write("/Selected/MAC1", "02:4E:41:53:00:00"); // written in upper case by hand
    m_config->Write("/Selected/ModelID", "HDX430");
    m_config->Write("/xFerry/ShareList", "photo,rw;music,ro;tail");
    NAS* initial = m_ctrl->m_selected;

    ASSERT_TRUE(DiscoverDevices(2));
    ASSERT_TRUE(hdktest::WaitFor([&] { return m_pages.Has("RepaintDevicePage"); }, 3000));
    EXPECT_EQ(initial, m_ctrl->m_selected);
    EXPECT_EQ("OfficeNAS", m_ctrl->m_selected->GetHostname());
    EXPECT_EQ(NAS_ONLINE, m_ctrl->m_selected->m_status);
    wxArrayString shares = m_ctrl->m_selected->GetShares();
    ASSERT_EQ(2u, shares.size()); // the text after the last ';' is no item
    EXPECT_EQ("photo,rw", shares[0]);
    EXPECT_EQ("music,ro", shares[1]);
    // Saved once no other host has answered for it for a while.
    EXPECT_TRUE(hdktest::WaitFor(
        [&] { return m_config->Read("/xFerry/IP", "") == "10.77.0.10"; }, 5000));

    // Selecting a listed device makes its map entry the selected record.
    NAS* other = m_ctrl->m_wiredDevices.Find("00:00:41:53:01:00");
    ASSERT_NE(nullptr, other);
    m_ctrl->SetSelected(other);
    EXPECT_EQ("02:4e:41:53:01:00", m_config->Read("/Selected/MAC1", ""));
    EXPECT_EQ("NAS-460", m_config->Read("/Selected/ModelID", ""));
    // A discovery marks both listed devices down; each is online again once its reply
    // was handled, whether the two replies come apart or in one read.
    NAS* office = m_ctrl->m_wiredDevices.Find("00:00:41:53:00:00");
    ASSERT_NE(nullptr, office);
    const auto bothAnswered = [&] {
        return office->m_status == NAS_ONLINE && other->m_status == NAS_ONLINE;
    };
    m_ctrl->SendDiscover();
    EXPECT_EQ(NAS_DOWN, m_ctrl->m_selected->m_status); // the marking shows through
    ASSERT_TRUE(hdktest::WaitFor(bothAnswered, 8000));
    EXPECT_EQ(2u, m_pages.Count("RepaintDevicePage"));
    EXPECT_EQ(other, m_ctrl->m_selected);
    EXPECT_EQ(2u, other->GetShares().size());
    EXPECT_TRUE(hdktest::WaitFor(
        [&] { return m_config->Read("/xFerry/IP", "") == "10.77.0.11"; }, 5000));

    // A saved MAC text that is short or malformed never matches.
    for (const char* bad :
         {"02:4e:41:53:01:0", "02:4e:41:53:01", "02-4e-41-53-01-00", "zz:4e:41:53:01:00"}) {
        m_config->Write("/Selected/MAC1", bad);
        m_ctrl->SendDiscover();
        ASSERT_TRUE(hdktest::WaitFor(bothAnswered, 8000)) << bad;
        EXPECT_EQ(2u, m_pages.Count("RepaintDevicePage")) << bad;
    }
}

TEST_F(ControllerDiscovery, DropsBadHeadersForeignMACsAndRequestCodes)
{
    StartLan(R"({"devices": [{"name": "one"}]})");
    AddRawHost("10.77.0.99");
    const unsigned char mac[6] = {0x02, 0x52, 0x41, 0x57, 0x00, 0x01};
    const unsigned char ip[4] = {10, 77, 0, 99};
    const std::string ours = PCAdapterMAC(0);
    std::vector<unsigned char> good =
        HandPacket(2, ours, DiscoverBlock(mac, "RAW", ip), "MOD_ID:RAW1", 1);

    std::vector<unsigned char> badMagic = good;
    badMagic[1] = 0x43;
    std::vector<unsigned char> shortLength = good;
    shortLength[10] = 0;
    shortLength[11] = 5;
    std::vector<unsigned char> eightBytes(good.begin(), good.begin() + 8);
    std::vector<unsigned char> foreign =
        HandPacket(2, "02:de:ad:be:ef:01", DiscoverBlock(mac, "RAW", ip), "", 1);
    std::vector<unsigned char> request = HandPacket(3, ours, DiscoverBlock(mac, "RAW", ip), "", 1);
    // Before the first request the sockets report nothing, and what arrived meanwhile does
    // not keep them deaf afterwards.
    RawSendUDP(good, "10.77.0.1");
    ASSERT_TRUE(hdktest::WaitFor([&] { return QueuedUDPBytes(50127) > 0; }, 10000));
    hdktest::Pump(300);
    EXPECT_FALSE(m_log->Has("pcode is 2"));
    ASSERT_TRUE(DiscoverDevices(1));
    const size_t bad = m_log->Count("pcode is -1"), slots = m_pages.Count("UpdateDeviceSlots");
    for (const auto& p : {badMagic, shortLength, eightBytes, foreign, request})
        RawSendUDP(p, "10.77.0.1");
    hdktest::Pump(500);
    EXPECT_EQ(bad + 3, m_log->Count("pcode is -1"));
    EXPECT_EQ(2u, m_log->Count("pcode is 2")); // the device's reply and the foreign one
    EXPECT_TRUE(m_log->Has("pcode is 3"));
    EXPECT_EQ(1u, m_ctrl->m_allDevices.size());
    EXPECT_EQ(slots, m_pages.Count("UpdateDeviceSlots"));

    // A datagram whose header claims more than arrived is not a reply; the whole one is.
    std::vector<unsigned char> overlong = good;
    overlong[11] = 200;
    RawSendUDP(overlong, "10.77.0.1");
    hdktest::Pump(500);
    EXPECT_EQ(1u, m_ctrl->m_allDevices.size());
    RawSendUDP(good, "10.77.0.1");
    ASSERT_TRUE(hdktest::WaitFor([&] { return m_ctrl->m_allDevices.size() == 2; }, 3000));
    const NAS* raw = m_ctrl->m_wiredDevices.Find("02:52:41:57:00:01");
    ASSERT_NE(nullptr, raw);
    EXPECT_EQ("RAW", raw->GetHostname());
    EXPECT_EQ("RAW1", raw->GetModelID());
    EXPECT_EQ(NAS_ONLINE, raw->m_status); // as reported: nothing answers on its port 80
    EXPECT_EQ(NAS_UNREACHABLE, m_ctrl->m_allDevices.Find("02:52:41:57:00:01")->m_status);
}

TEST_F(ControllerDiscovery, EachAdapterBroadcastsThroughItselfAndHearsItsOwnReplies)
{
    StartLan(R"({"lan": {"pc_adapters": [{"address": "10.77.0.1/24", "segment": 1},
                                        {"address": "10.78.0.1/24", "segment": 2}]},
      "devices": [
        {"name": "near", "ports": [{"address": "10.77.0.10/24", "segment": 1}]},
        {"name": "far", "ports": [{"address": "10.78.0.10/24", "segment": 2}]}
      ]})",
             2);
    ASSERT_EQ(2u, m_ctrl->m_nics.size());
    ASSERT_EQ(2u, m_ctrl->m_udpSockets.size());
    EXPECT_EQ("10.77.0.1", m_ctrl->GetActiveNIC().GetIP()); // the first usable adapter
    ASSERT_TRUE(DiscoverDevices(2));

    const NAS* near = m_ctrl->m_wiredDevices.Find("00:00:41:53:00:00");
    const NAS* far = m_ctrl->m_wiredDevices.Find("00:00:41:53:01:00");
    ASSERT_TRUE(near != nullptr && far != nullptr);
    EXPECT_EQ(m_ctrl->m_udpSockets[0], near->m_replySocket);
    EXPECT_EQ(m_ctrl->m_udpSockets[1], far->m_replySocket);
    EXPECT_EQ(NAS_ONLINE, far->m_status); // tested from the adapter on its subnet

    // Each segment heard exactly one Discover, from its own adapter, naming the active one.
    EXPECT_TRUE(HeardDiscoverFrom(*m_lan, "near", "10.77.0.1:50127"));
    EXPECT_TRUE(HeardDiscoverFrom(*m_lan, "far", "10.78.0.1:50127"));
    EXPECT_EQ(1u, m_lan->Log("near", "Discover").size());
    EXPECT_EQ(1u, m_lan->Log("far", "Discover").size());

    // A reply that names the other adapter of this PC in its header is ours too.
    AddRawHost("10.77.0.99");
    const unsigned char mac[6] = {0x02, 0x52, 0x41, 0x57, 0x00, 0x01};
    const unsigned char ip[4] = {10, 77, 0, 99};
    RawSendUDP(HandPacket(2, PCAdapterMAC(1), DiscoverBlock(mac, "RAW", ip), "MOD_ID:RAW1", 1),
               "10.77.0.1");
    EXPECT_TRUE(hdktest::WaitFor(
        [&] { return m_ctrl->m_allDevices.Find("02:52:41:57:00:01") != nullptr; }, 3000));
}

TEST_F(ControllerDiscovery, ADiscoveryAfterTheNetworkChangedUsesTheAdaptersAsTheyAreNow)
{
    StartLan(R"({"devices": [{"name": "one"}]})");
    const std::string pc = m_lan->Adapters()[0].name;
    const std::string key = m_lan->Devices()[0].nasId;
    ASSERT_TRUE(DiscoverDevices(1));
    ASSERT_TRUE(hdktest::WaitFor(
        [&] { return m_ctrl->m_allDevices.Find(key)->m_status == NAS_ONLINE; }, 5000));

    // A renewal that hands out another address, then the link going down and up again.
    const struct
    {
        const char* what;
        std::string command;
        const char* from;
    } changes[] = {
        {"new address",
         "ip addr flush dev " + pc + " && ip addr add 10.77.0.50/24 broadcast + dev " + pc,
         "10.77.0.50:50127"},
        {"link down and up",
         "ip link set " + pc + " down && ip link set " + pc +
             " up && for i in $(seq 50); do ip link show " + pc +
             " | grep -q LOWER_UP && break; sleep 0.1; done",
         "10.77.0.50:50127"},
        {"address back",
         "ip addr flush dev " + pc + " && ip addr add 10.77.0.1/24 broadcast + dev " + pc,
         "10.77.0.1:50127"},
    };
    for (const auto& c : changes) {
        ASSERT_TRUE(RunCommand(c.command)) << c.what;
        ASSERT_TRUE(WaitForwarding()) << c.what;
        m_ctrl->m_allDevices.Find(key)->m_status = NAS_DOWN;
        // A request sent while a link that just came up still settles may be lost: ask again,
        // as a user would.
        bool answered = false;
        for (int attempt = 0; attempt < 3 && !answered; ++attempt) {
            m_ctrl->SendDiscover();
            answered = hdktest::WaitFor(
                [&] { return m_ctrl->m_allDevices.Find(key)->m_status != NAS_DOWN; }, 5000);
        }
        ASSERT_TRUE(answered) << c.what;
        EXPECT_EQ(NAS_ONLINE, m_ctrl->m_allDevices.Find(key)->m_status) << c.what;
        EXPECT_EQ(wxString(c.from).BeforeFirst(':'), m_ctrl->GetActiveNIC().GetIP()) << c.what;
        EXPECT_TRUE(HeardDiscoverFrom(*m_lan, "one", c.from)) << c.what;
        ASSERT_EQ(1u, m_ctrl->m_udpSockets.size()) << c.what;
        EXPECT_EQ(m_ctrl->m_udpSockets[0], m_ctrl->m_wiredDevices.Find(key)->m_replySocket)
            << c.what;
    }
}

TEST_F(ControllerDiscovery, AReplyBehindABurstOfBrokenDatagramsIsStillHeard)
{
    StartLan(R"({"devices": [{"name": "one"}]})");
    ASSERT_TRUE(DiscoverDevices(1));
    const std::string key = m_lan->Devices()[0].nasId;
    ASSERT_TRUE(hdktest::WaitFor(
        [&] { return m_ctrl->m_allDevices.Find(key)->m_status == NAS_ONLINE; }, 5000));

    // Before its reply the device sends that many datagrams no program could read.
    for (const int burst : {600, 2000}) {
        std::string broken = "[";
        for (int i = 0; i < burst; ++i)
            broken += std::string(i ? "," : "") + (i % 2 ? "\"bad_magic\"" : "\"short_header\"");
        ASSERT_TRUE(m_lan->SetFault("one", "malformed", broken + "]")) << burst;
        m_ctrl->m_allDevices.Find(key)->m_status = NAS_DOWN;
        const size_t junkBefore = m_log->Count("pcode is -1");
        m_ctrl->SendDiscover();
        EXPECT_TRUE(hdktest::WaitFor(
            [&] { return m_ctrl->m_allDevices.Find(key)->m_status == NAS_ONLINE; }, 10000))
            << burst;
        EXPECT_EQ(junkBefore + size_t(burst), m_log->Count("pcode is -1")) << burst;
    }
}

TEST_F(ControllerDiscovery, NoReplyIsHandledInsideTheReachabilityTestOfAnother)
{
    StartLan(R"({"devices": [{"name": "a"}, {"name": "b"}, {"name": "c"}]})");
    // A test that lets the event loop run while it waits, as a wait that dispatches events
    // does: the replies that come meanwhile wait for it to end.
    int depth = 0, deepest = 0;
    m_ctrl->m_reachabilityProbe = [&](const wxString&, const wxString&, int& error) {
        error = 0;
        deepest = std::max(deepest, ++depth);
        hdktest::Pump(300);
        --depth;
        return true;
    };
    ASSERT_TRUE(DiscoverDevices(3, 10000));
    EXPECT_TRUE(hdktest::WaitFor(
        [&] {
            for (const NAS* record : m_ctrl->m_allDevices)
                if (record->m_status != NAS_ONLINE)
                    return false;
            return true;
        },
        10000));
    EXPECT_EQ(1, deepest);
}

TEST_F(ControllerDiscovery, AFloodOfRepliesFromOneHostLeavesTheLoopItsTurn)
{
    // One host answers every discovery with 2,000 replies, each for a device of its own,
    // before its own reply; a device at another address answers beside it.
    StartLan(R"({"devices": [{"name": "one"}, {"name": "flood", "faults": {"flood": 2000}}]})");
    // A picture that takes a millisecond to rebuild its rows, as a slow machine's may.
    struct SlowPicture : TopologyPageReport
    {
        void UpdateDeviceSlots() override { wxMilliSleep(1); }
    } picture;
    m_ctrl->m_topologyPage = &picture;
    const std::string one = m_lan->Devices()[0].nasId;
    const wxString oneURL = "http://" + m_lan->Devices()[0].ip;
    const wxString flooder = "http://" + m_lan->Devices()[1].ip;
    const char* lastFake = "02:46:4c:00:07:cf";
    const size_t everyone = 2002;
    auto testsOf = [&](const wxString& url) {
        size_t n = 0;
        for (const wxString& m : m_log->messages)
            n +=
                m.Contains("TestConnection() ") && (m.Contains(url + " ") || m.Contains(url + ":"));
        return n;
    };
    // The outcome of the host's one test is what every reply from it gets.
    const struct
    {
        const char* port80;
        int status;
    } cases[] = {{"open", NAS_ONLINE}, {"closed", NAS_UNREACHABLE}};
    for (const auto& c : cases) {
        ASSERT_TRUE(m_lan->SetPort80("flood", c.port80));
        const size_t tests = testsOf(flooder), oneTests = testsOf(oneURL);
        m_ctrl->SendDiscover();
        // The whole burst waits before the loop runs again: handled in one go, it would
        // hold the loop for seconds.
        size_t queued = 0, before = 1;
        for (int i = 0; i < 100 && (queued == 0 || queued != before); ++i) {
            wxMilliSleep(100);
            before = queued;
            queued = QueuedUDPBytes(50127);
        }
        hdktest::LoopWatch watch;
        const bool heard = hdktest::WaitFor(
            [&] {
                if (m_ctrl->m_wiredDevices.size() < everyone)
                    return false;
                for (const NAS* record : m_ctrl->m_wiredDevices)
                    if (record->m_status == NAS_DOWN)
                        return false;
                return true;
            },
            60000);
        EXPECT_LT(watch.LongestGapMs(), 1000) << c.port80;
        ASSERT_TRUE(heard) << c.port80 << ": " << m_ctrl->m_wiredDevices.size() << " listed";
        EXPECT_EQ(everyone, m_ctrl->m_allDevices.size()) << c.port80;
        EXPECT_EQ(tests + 1, testsOf(flooder)) << c.port80;
        EXPECT_EQ(c.status, m_ctrl->m_allDevices.Find(lastFake)->m_status) << c.port80;
        EXPECT_EQ(NAS_ONLINE, m_ctrl->m_wiredDevices.Find(lastFake)->m_status) << c.port80;
        EXPECT_EQ(oneTests + 1, testsOf(oneURL)) << c.port80;
        EXPECT_EQ(NAS_ONLINE, m_ctrl->m_allDevices.Find(one)->m_status) << c.port80;
    }
}

TEST_F(ControllerDiscovery, ASecondHostAnsweringForTheSavedDeviceAtStartUpGetsNothing)
{
    StartLan(R"({"devices": [{"name": "office", "model": "HDX430", "hostname": "OfficeNAS",
      "admin_password": "secret"}]})");
    const hdktest::SimDevice& office = *m_lan->Find("office");
    const std::string stranger = "10.77.0.99";
    AddRawHost(stranger);

    // Either answers the start-up query first; the other follows a third of a second later.
    for (bool strangerFirst : {true, false}) {
        const std::string order = strangerFirst ? "the stranger first" : "the device first";
        StartImpostor(stranger, office.ip, strangerFirst ? 0 : 0.3);
        ASSERT_TRUE(m_lan->SetFault("office", "delay", strangerFirst ? "0.3" : "null"));
        // Start-up with the device saved in the last session: its MAC, model and address.
        MakeController();
        m_config->Write("/Selected/MAC1", wxString(office.mac));
        m_config->Write("/Selected/ModelID", "HDX430");
        m_config->Write("/xFerry/IP", wxString(office.ip));
        m_config->Flush();
        ASSERT_TRUE(ParseMACText(office.mac, m_ctrl->m_selected->m_mac1.data()));
        m_ctrl->m_selected->m_modelID = "HDX430";
        m_ctrl->SendGetConfig();

        ASSERT_TRUE(
            hdktest::WaitFor([&] { return m_ctrl->SelectedRivals().size() == 2; }, 5000))
            << order;
        EXPECT_EQ(InetNtoa(m_ctrl->SelectedRivals()[0]) + InetNtoa(m_ctrl->SelectedRivals()[1]),
                  office.ip + stranger)
            << order;
        EXPECT_TRUE(m_log->Has("More than one host answers for the device " + office.nasId +
                               ": " + office.ip + ", " + stranger +
                               ". Neither is believed until a discovery hears it from one host "
                               "only."))
            << order;

        // No password, login or settings leave for either.
        NAS edited(*m_ctrl->m_selected);
        edited.m_adminPassword = "secret";
        edited.SetTask("WizardNetworkSetting");
        EXPECT_EQ(SEND_CONTESTED, m_ctrl->SendAuth("admin", "secret", true, true)) << order;
        EXPECT_EQ(SEND_CONTESTED, m_ctrl->SendConfiguration(*m_ctrl->m_selected, edited)) << order;
        EXPECT_EQ(SEND_CONTESTED, m_ctrl->SendConfigNetwork(edited)) << order;
        EXPECT_EQ(SEND_CONTESTED, m_ctrl->SendWizConfig(edited)) << order;

        // Long after both answered, the saved address on disk is still the device's.
        hdktest::Pump(DeviceClaims::WINDOW_MS + 1000);
        wxFileConfig onDisk(wxEmptyString, wxEmptyString, m_configPath, wxEmptyString,
                            wxCONFIG_USE_LOCAL_FILE);
        EXPECT_EQ(office.ip, onDisk.Read("/xFerry/IP", "").ToStdString()) << order;
        // The stranger heard the query and had its web port tried; nothing else.
        const std::vector<std::string> heard = ImpostorHeard();
        EXPECT_EQ(1, std::count(heard.begin(), heard.end(), "GetConfig")) << order;
        EXPECT_EQ(heard.size(), 1 + std::count(heard.begin(), heard.end(), "connect")) << order;
        EXPECT_TRUE(m_lan->Log("office", "Auth").empty()) << order;
    }
}

TEST_F(ControllerDiscovery, ADeviceThatMovedOnItsOwnIsFollowedByTheNextDiscovery)
{
    StartLan(R"({"devices": [{"name": "office", "model": "HDX430", "hostname": "OfficeNAS",
      "admin_password": "secret", "ports": [{"dhcp": 1}]}]})");
    const hdktest::SimDevice& office = *m_lan->Find("office");
    ASSERT_TRUE(DiscoverDevices(1));
    NAS* listed = m_ctrl->m_wiredDevices.Find(office.nasId);
    ASSERT_NE(nullptr, listed);
    m_ctrl->SetSelected(listed);

    // Its DHCP server hands it another address; a while later the user presses Refresh.
    ASSERT_FALSE(m_lan->Control("office", R"({"lease": {"port": 0, "ip": "10.77.0.70"}})").IsNull());
    hdktest::Pump(DeviceClaims::WINDOW_MS);
    m_ctrl->SendDiscover();
    ASSERT_TRUE(hdktest::WaitFor(
        [&] { return listed->GetIP1() == "10.77.0.70" && listed->m_status == NAS_ONLINE; }, 8000));
    EXPECT_EQ(listed, m_ctrl->m_selected);
    EXPECT_TRUE(m_ctrl->SelectedRivals().empty());

    // It is logged in to where it is now, and the importer's address follows.
    listed->m_result = AUTH_PENDING;
    ASSERT_EQ(ENCODE_OK, m_ctrl->SendAuth("admin", "secret", false, false));
    ASSERT_TRUE(hdktest::WaitFor([&] { return listed->m_result != AUTH_PENDING; }, 5000));
    EXPECT_EQ(AUTH_OK, listed->m_result);
    EXPECT_TRUE(hdktest::WaitFor(
        [&] { return m_config->Read("/xFerry/IP", "") == "10.77.0.70"; }, 5000));
}

namespace {

// Who answers the query that follows the device's reply to DHCP settings.
struct FollowUp
{
    const char* name;
    // A stranger with a key of its own answers it from its own address after the device, which
    // its lease keeps where it was; else the device alone, which its lease moved.
    bool stranger;
};

void PrintTo(const FollowUp& row, std::ostream* out)
{
    *out << row.name;
}

} // namespace

class ControllerDHCPSettings : public ControllerFixture,
                               public testing::WithParamInterface<FollowUp>
{};

TEST_P(ControllerDHCPSettings, OnlyTheDeviceIsFollowedSavedBelievedAndSentItsPassword)
{
    const bool stranger = GetParam().stranger;
    const std::string lease = "10.77.0.50", strangerIp = "10.77.0.99";
    // Without a stranger, switching the device to DHCP gets it a new lease.
    const std::string offer = stranger ? "" : R"(, "dhcp_offer": ")" + lease + "\"";
    StartLan(R"({"devices": [{"name": "office", "model": "HDX430", "admin_password": "secret")" +
             offer + "}]}");
    const hdktest::SimDevice& office = *m_lan->Find("office");
    const std::string where = stranger ? office.ip : lease;
    // The importer's device, saved where it was; the device page shows it.
    m_config->Write("/xFerry/MAC", wxString(office.mac));
    m_config->Write("/xFerry/IP", wxString(office.ip));
    ASSERT_TRUE(DiscoverDevices(1));
    m_ctrl->SetSelected(m_ctrl->m_wiredDevices.Find(office.nasId));
    NAS* selected = m_ctrl->m_selected;
    ASSERT_NE(nullptr, selected);
    AddRawHost(strangerIp);
    if (stranger)
        StartImpostor(strangerIp, office.ip, 0.3, "--own-key --answer GetConfig");

    // The configuration page's Next with DHCP and the admin password. When the settings go
    // out, the device decrypts the password with its own key and applies them.
    const auto sendSettings = [&]() -> int {
        NAS* pending = m_ctrl->SnapshotSelected();
        pending->m_dhcp = 1;
        pending->SetAdminPassword("secret");
        const size_t before = m_lan->Log("office", "Configuration").size();
        const int sent = m_ctrl->SendConfiguration(*selected, *pending);
        if (sent == ENCODE_OK) {
            EXPECT_TRUE(hdktest::WaitFor(
                [&] { return m_lan->Log("office", "Configuration").size() > before; }, 5000));
            const hdktest::SimJson applied = m_lan->Log("office", "Configuration").back();
            EXPECT_EQ("secret", applied["decrypted"]["PASS"].Str());
            EXPECT_EQ("applied", applied["result"].Str());
        }
        return sent;
    };
    const size_t discoverReplies = m_log->Count("pcode is 2");
    ASSERT_EQ(ENCODE_OK, sendSettings());
    ASSERT_TRUE(hdktest::WaitFor(
        [&] { return m_log->Count("pcode is 2") >= discoverReplies + 1 + stranger; }, 8000));

    // The record, the web login's host and the key stay the device's; the importer's address
    // is where the device is, long after the last answer.
    EXPECT_EQ(where, selected->GetIP1().ToStdString());
    EXPECT_EQ(where, selected->GetWebHost().ToStdString());
    EXPECT_EQ(office.key, selected->GetKey().ToStdString());
    EXPECT_EQ(stranger ? 2u : 0u, m_ctrl->SelectedRivals().size());
    const auto saved = [&] { return m_config->Read("/xFerry/IP", "").ToStdString(); };
    EXPECT_TRUE(hdktest::WaitFor([&] { return saved() == where; }, 5000)) << saved();
    hdktest::Pump(DeviceClaims::WINDOW_MS + 500);
    EXPECT_EQ(where, saved());
    // While both answer as the device, no settings go out.
    EXPECT_EQ(stranger ? int(SEND_CONTESTED) : int(ENCODE_OK), sendSettings());

    // A discovery hears the device alone (the stranger answers only queries): once the contest
    // is over, a wrong password is refused by the device, and the stranger's "accepted" after
    // it is not believed.
    m_ctrl->SendDiscover();
    ASSERT_TRUE(hdktest::WaitFor([&] { return m_ctrl->SelectedRivals().empty(); },
                                 DeviceClaims::WINDOW_MS + 5000));
    selected->m_result = AUTH_PENDING;
    const size_t authReplies = m_log->Count("pcode is 66");
    ASSERT_EQ(ENCODE_OK, m_ctrl->SendAuth("admin", "wrong", false, false));
    ASSERT_TRUE(hdktest::WaitFor([&] { return selected->m_result != AUTH_PENDING; }, 5000));
    if (stranger) {
        RawSendUDP(HandPacket(0x42, PCAdapterMAC(0), {}, "ERRCODE:0\tISADMIN:Yes"), "10.77.0.1");
        ASSERT_TRUE(
            hdktest::WaitFor([&] { return m_log->Count("pcode is 66") > authReplies + 1; }, 3000));
    }
    EXPECT_EQ(AUTH_BAD_PASSWORD, selected->m_result);
    EXPECT_EQ(where, selected->GetIP1().ToStdString());
    EXPECT_EQ(ENCODE_OK, sendSettings());

    // The stranger heard both settings that went out and could decrypt neither; nothing tried
    // its web port.
    const auto heard = [&](const std::string& kind) {
        const std::vector<std::string> kinds = ImpostorHeard();
        return size_t(std::count(kinds.begin(), kinds.end(), kind));
    };
    EXPECT_TRUE(
        hdktest::WaitFor([&] { return heard("Configuration") == (stranger ? 2u : 0u); }, 3000));
    for (const hdktest::SimJson& entry : ImpostorLog())
        EXPECT_FALSE(entry.Has("decrypted")) << entry["kind"].Str();
    EXPECT_EQ(0u, heard("connect") + heard("http"));
}

INSTANTIATE_TEST_SUITE_P(
    FollowUp, ControllerDHCPSettings,
    testing::Values(FollowUp{"AStrangerWithItsOwnKeyAnswersTheFollowUpToo", true},
                    FollowUp{"TheDeviceAnswersFromItsNewLease", false}),
    [](const testing::TestParamInfo<FollowUp>& info) { return std::string(info.param.name); });
