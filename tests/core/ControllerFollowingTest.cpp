// Who answers for the selected device, on bytes alone: it is followed wherever it moves, and
// two hosts answering for it in one round are neither believed. No socket is opened.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "ControllerPackets.h"
#include "ControllerSession.h"
#include "HPTPacket.h"
#include "InetAddress.h"

TEST(ControllerFollowing, TheSelectedDeviceIsFollowedWhereverItMoves)
{
    using Move = void (*)(Session&);
    const struct
    {
        const char* what;
        Move move;
    } cases[] = {
        {"on its own, seen by the next discovery",
         [](Session& s) {
             s.m_ctrl.SendDiscover();
             s.Receive(DiscoverListing(ADDRESS_B), ADDRESS_B);
         }},
        {"by the configuration page, which asks again when the device answers",
         [](Session& s) {
             NAS edited = AskedToMove(s, ADDRESS_B);
             ASSERT_EQ(ENCODE_OK, s.m_ctrl.SendConfiguration(s.Selected(), edited));
             s.Receive(NetworkReply(0x04, 5, "MOD_ID:HDX-500").Set(36, Quad(ADDRESS_B)), ADDRESS_B);
             s.Receive(DiscoverListing(ADDRESS_B), ADDRESS_B);
         }},
        {"by DHCP settings, found by the next discovery with a new key",
         [](Session& s) {
             NAS edited = AskedToMove(s, nullptr);
             ASSERT_EQ(ENCODE_OK, s.m_ctrl.SendConfiguration(s.Selected(), edited));
             s.Receive(NetworkReply(0x04, 5, "MOD_ID:HDX-500").Set(36, Quad(ADDRESS_A)), ADDRESS_A);
             s.m_ctrl.SendDiscover();
             const std::vector<int> q = Quad(ADDRESS_B);
             s.Receive(DiscoverReply(DEVICE_MAC, q[0], q[1], q[2], q[3],
                                     "\tKEY:" + std::string(DeviceKeyText(2).ToAscii())),
                       ADDRESS_B);
             EXPECT_EQ(DeviceKeyText(2), s.Selected().GetKey());
         }},
        {"by the wizard, whose final page asks again",
         [](Session& s) {
             NAS* pending = s.m_ctrl.SnapshotSelected();
             *pending = AskedToMove(s, ADDRESS_B);
             s.Selected().m_result = WIZ_RESULT_PENDING;
             ASSERT_EQ(ENCODE_OK, s.m_ctrl.SendWizConfig(*pending));
             s.Receive(NetworkReply(0x4A, 0, "ERR_CODE:0"), ADDRESS_B);
             EXPECT_EQ(WIZ_RESULT_OK, s.Selected().m_result);
             s.m_ctrl.SendGetConfig();
             s.Receive(DiscoverListing(ADDRESS_B), ADDRESS_B);
         }},
        {"by the older network page, then a discovery",
         [](Session& s) {
             NAS request = AskedToMove(s, ADDRESS_B);
             request.SetTask("NetworkSetting");
             ASSERT_EQ(ENCODE_OK, s.m_ctrl.SendConfigNetwork(request));
             s.m_ctrl.SendDiscover();
             s.Receive(DiscoverListing(ADDRESS_B), ADDRESS_B);
         }},
    };
    for (const auto& c : cases) {
        for (bool picked : {true, false}) {
            Session s;
            s.Answered(picked);
            ASSERT_EQ(ADDRESS_A, s.SavedAddress());
            NAS* selected = &s.Selected();
            c.move(s);
            const std::string what = std::string(c.what) + (picked ? ", picked" : ", saved");
            EXPECT_EQ(selected, &s.Selected()) << what;
            EXPECT_EQ(ADDRESS_B, s.Selected().GetIP1()) << what;
            EXPECT_EQ(NAS_ONLINE, s.Selected().m_status) << what;
            EXPECT_TRUE(s.Rivals().empty()) << what;
            EXPECT_TRUE(s.LoginAnswerCountsFrom(ADDRESS_B)) << what;
            EXPECT_FALSE(s.LoginAnswerCountsFrom(STRANGER)) << what;
            EXPECT_EQ(ENCODE_OK, s.m_ctrl.SendAuth("admin", "pw", false, false)) << what;
            // The saved address follows once the reply has stood a while.
            EXPECT_NE(ADDRESS_B, s.SavedAddress()) << what;
            s.Later(DeviceClaims::WINDOW_MS);
            EXPECT_EQ(ADDRESS_B, s.SavedAddress()) << what;
        }
    }
}

TEST(ControllerFollowing, TwoHostsForOneDeviceAreNeitherBelievedUntilOneAnswersAlone)
{
    using Answers = void (*)(Session&);
    const struct
    {
        const char* what;
        Answers answers;
        const char* device;           // where the device answers from
        const char* before = nullptr; // where it answered from before, a rival as well
    } cases[] = {
        {"at start-up, the stranger first",
         [](Session& s) {
             s.m_ctrl.SendGetConfig();
             s.Receive(DiscoverListing(STRANGER), STRANGER);
             s.Receive(DiscoverListing(ADDRESS_A), ADDRESS_A);
         },
         ADDRESS_A},
        {"at start-up, the device first",
         [](Session& s) {
             s.m_ctrl.SendGetConfig();
             s.Receive(DiscoverListing(ADDRESS_A), ADDRESS_A);
             s.Receive(DiscoverListing(STRANGER), STRANGER);
         },
         ADDRESS_A},
        {"at start-up, the stranger under an identity text of its own",
         [](Session& s) {
             s.m_ctrl.SendGetConfig();
             s.Receive(DiscoverListing(STRANGER, "\tNAS_ID:1@2").Set(2, {2}), STRANGER);
             s.Receive(DiscoverListing(ADDRESS_A), ADDRESS_A);
         },
         ADDRESS_A},
        {"at start-up, the stranger naming itself the device's second port",
         [](Session& s) {
             s.m_ctrl.SendGetConfig();
             s.Receive(DiscoverListing(ADDRESS_A, SecondPortItem(STRANGER) + "\tDeviceNum:2"),
                       STRANGER);
             s.Receive(DiscoverListing(ADDRESS_A), ADDRESS_A);
         },
         ADDRESS_A},
        {"later, in one discovery",
         [](Session& s) {
             s.Answered(true);
             s.m_ctrl.SendDiscover();
             s.Receive(DiscoverListing(ADDRESS_A), ADDRESS_A);
             s.Receive(DiscoverListing(STRANGER), STRANGER);
         },
         ADDRESS_A},
        {"later, the stranger listing the device's address beside its own",
         [](Session& s) {
             s.Answered(true);
             s.m_ctrl.SendDiscover();
             s.Receive(DiscoverListing(STRANGER, SecondPortItem(ADDRESS_A)), STRANGER);
             s.Receive(DiscoverListing(ADDRESS_A), ADDRESS_A);
         },
         ADDRESS_A},
        {"after the device was asked to move, the stranger first",
         [](Session& s) {
             s.Answered(true);
             NAS edited = AskedToMove(s, ADDRESS_B);
             ASSERT_EQ(ENCODE_OK, s.m_ctrl.SendConfiguration(s.Selected(), edited));
             s.m_ctrl.SendDiscover();
             s.Receive(DiscoverListing(STRANGER), STRANGER);
             s.Receive(NetworkReply(0x04, 5, "MOD_ID:HDX-500").Set(36, Quad(ADDRESS_B)), ADDRESS_B);
         },
         ADDRESS_B},
        {"after the device was asked to move, the device first",
         [](Session& s) {
             s.Answered(false);
             NAS* pending = s.m_ctrl.SnapshotSelected();
             *pending = AskedToMove(s, ADDRESS_B);
             ASSERT_EQ(ENCODE_OK, s.m_ctrl.SendWizConfig(*pending));
             s.m_ctrl.SendGetConfig();
             s.Receive(DiscoverListing(ADDRESS_B), ADDRESS_B);
             s.Receive(DiscoverListing(STRANGER), STRANGER);
         },
         ADDRESS_B},
        {"after the device was switched to DHCP, the stranger's progress taken as its lease",
         [](Session& s) {
             s.Answered(true);
             NAS* pending = s.m_ctrl.SnapshotSelected();
             *pending = AskedToMove(s, nullptr);
             pending->SetTask("WizardNetworkSetting");
             ASSERT_EQ(ENCODE_OK, s.m_ctrl.SendConfigNetwork(*pending));
             s.m_ctrl.m_acceptNetworkReply = 1;
             s.Receive(NetworkReply(0x06, 0, "ERROR:WizardNetworkSetting"), ADDRESS_A);
             s.m_ctrl.m_acceptNetworkReply = 0;
             ASSERT_EQ(ENCODE_OK, s.m_ctrl.SendWizConfig(*pending));
             s.Receive(Progress(50, 6), STRANGER);
             s.Receive(Progress(60, 6), ADDRESS_C);
         },
         ADDRESS_C, ADDRESS_A},
    };
    // Every request that carries a password, a login or settings.
    using Request = int (*)(Session&);
    const Request requests[] = {
        [](Session& s) { return s.m_ctrl.SendAuth("admin", "pw", true, false); },
        [](Session& s) {
            NAS edited = AskedToMove(s, ADDRESS_B);
            return s.m_ctrl.SendConfiguration(s.Selected(), edited);
        },
        [](Session& s) {
            NAS request = AskedToMove(s, ADDRESS_B);
            request.SetTask("WizardNetworkSetting");
            return s.m_ctrl.SendConfigNetwork(request);
        },
        [](Session& s) {
            NAS request = AskedToMove(s, ADDRESS_B);
            return s.m_ctrl.SendWizConfig(request);
        },
    };
    for (const auto& c : cases) {
        Session s;
        c.answers(s);
        std::set<std::string> both = {c.device, STRANGER};
        if (c.before != nullptr)
            both.insert(c.before);
        EXPECT_EQ(both, s.Rivals()) << c.what;
        for (const Request request : requests)
            EXPECT_EQ(SEND_CONTESTED, request(s)) << c.what;
        EXPECT_FALSE(s.LoginAnswerCountsFrom(STRANGER)) << c.what;
        // Neither address is saved: the one of the last session stays.
        s.Later(DeviceClaims::WINDOW_MS);
        EXPECT_EQ(ADDRESS_A, s.SavedAddress()) << c.what;
        EXPECT_EQ(both, s.Rivals()) << c.what;

        // Both answer the next discovery again: still contested.
        s.m_ctrl.SendDiscover();
        s.Receive(DiscoverListing(c.device), c.device);
        s.Receive(DiscoverListing(STRANGER), STRANGER);
        s.Later(DeviceClaims::WINDOW_MS);
        EXPECT_EQ(both, s.Rivals()) << c.what;

        // A discovery that hears the device alone settles it, once nobody else answered for
        // a while.
        s.m_ctrl.SendDiscover();
        s.Receive(DiscoverListing(c.device), c.device);
        EXPECT_EQ(both, s.Rivals()) << c.what;
        EXPECT_EQ(SEND_CONTESTED, requests[0](s)) << c.what;
        s.Later(DeviceClaims::WINDOW_MS);
        EXPECT_TRUE(s.Rivals().empty()) << c.what;
        EXPECT_EQ(c.device, s.Selected().GetIP1()) << c.what;
        EXPECT_EQ(c.device, s.SavedAddress()) << c.what;
        for (const Request request : requests)
            EXPECT_EQ(ENCODE_OK, request(s)) << c.what;
        // Nothing the stranger said of the device stays in its record, nor is it where the
        // device is known.
        EXPECT_FALSE(s.LoginAnswerCountsFrom(STRANGER)) << c.what;
        EXPECT_TRUE(s.LoginAnswerCountsFrom(c.device)) << c.what;
        s.m_pages.calls.clear();
        s.Receive(Progress(70, 6), STRANGER);
        EXPECT_FALSE(s.m_pages.Has("ResetTicks")) << c.what;
        s.Receive(Progress(70, 6), c.device);
        EXPECT_TRUE(s.m_pages.Has("ResetTicks")) << c.what;
        // Until a move of ours asks the device to go there.
        NAS there = AskedToMove(s, STRANGER);
        ASSERT_EQ(ENCODE_OK, s.m_ctrl.SendConfiguration(s.Selected(), there)) << c.what;
        EXPECT_TRUE(s.LoginAnswerCountsFrom(STRANGER)) << c.what;
        // A move to a DHCP lease does not ask it there: answering as the device, it contests it.
        s.m_ctrl.SendDiscover();
        s.Receive(DiscoverListing(c.device), c.device);
        NAS lease = AskedToMove(s, nullptr);
        ASSERT_EQ(ENCODE_OK, s.m_ctrl.SendConfiguration(s.Selected(), lease)) << c.what;
        s.Receive(NetworkReply(0x04, 5, "MOD_ID:HDX-500").Set(36, Quad(c.device)), c.device);
        s.Receive(DiscoverListing(STRANGER), STRANGER);
        EXPECT_EQ(1u, s.Rivals().count(STRANGER)) << c.what;
    }
}

TEST(ControllerFollowing, ADeviceWithTwoPortsAnswersFromBothWithoutAContest)
{
    const char* const second = "10.78.0.7";
    const std::string listsBoth = SecondPortItem(second) + "\tDeviceNum:2";
    for (bool picked : {true, false}) {
        Session s;
        s.Answered(picked);
        s.m_ctrl.SendDiscover();
        s.Receive(DiscoverListing(ADDRESS_A, listsBoth), ADDRESS_A);
        s.Receive(DiscoverListing(ADDRESS_A, listsBoth), second);
        EXPECT_TRUE(s.Rivals().empty());
        EXPECT_EQ(second, s.Selected().GetIP2());
        EXPECT_TRUE(s.LoginAnswerCountsFrom(second));
        EXPECT_EQ(ENCODE_OK, s.m_ctrl.SendAuth("admin", "pw", false, false));
        s.Later(DeviceClaims::WINDOW_MS);
        EXPECT_EQ(ADDRESS_A, s.SavedAddress());
        // A reply that does not list the second port keeps it.
        s.m_ctrl.SendGetConfig();
        s.Receive(DiscoverListing(ADDRESS_A), ADDRESS_A);
        EXPECT_EQ(second, s.Selected().GetIP2());
        EXPECT_TRUE(s.LoginAnswerCountsFrom(second));
    }
}

namespace {

// A Configuration reply (code 4) or the wizard's ConfigNetwork and WIZ_Config replies (6,
// 0x4A) whose block gives the address listed.
ByteString ConfigurationReply(const char* listed, const std::string& extra = "")
{
    return NetworkReply(0x04, 5, "MOD_ID:HDX-500" + extra).Set(36, Quad(listed));
}
ByteString NetworkSetReply(const char* listed)
{
    return NetworkReply(0x06, 0, "ERROR:WizardNetworkSetting").Set(36, Quad(listed));
}
ByteString WizResultReply(const char* listed)
{
    return NetworkReply(0x4A, 0, "ERR_CODE:0").Set(36, Quad(listed));
}

void StrangerAnswers(Session& s)
{
    s.Receive(DiscoverListing(STRANGER), STRANGER);
}

// A stranger's Discover reply with the device's MAC and a key of its own.
void StrangerWithItsOwnKey(Session& s)
{
    const std::vector<int> q = Quad(STRANGER);
    s.Receive(DiscoverReply(DEVICE_MAC, q[0], q[1], q[2], q[3],
                            "\tKEY:" + std::string(DeviceKeyText(1).ToAscii())),
              STRANGER);
}

// The device, which the importer's login names, answers the start-up query from ADDRESS_B;
// half a second passes.
void ImportersDeviceAnswers(Session& s, bool stranger)
{
    s.SetConfigValue("/xFerry/MAC", "00:1a:2b:3c:4d:5e");
    s.m_ctrl.SendGetConfig();
    s.Receive(DiscoverListing(ADDRESS_B), ADDRESS_B);
    if (stranger)
        StrangerAnswers(s);
    s.Later(500);
}

// The configuration page asks the device to take asked (DHCP when null); it answers from
// answersFrom, and its answer to the follow-up query comes from then.
void ConfigurationPage(Session& s, bool stranger, const char* asked, const char* answersFrom,
                       const char* then, const std::string& extra = "")
{
    NAS edited = AskedToMove(s, asked);
    s.probes.clear();
    ASSERT_EQ(ENCODE_OK, s.m_ctrl.SendConfiguration(s.Selected(), edited));
    s.Receive(ConfigurationReply(answersFrom, extra), answersFrom);
    if (stranger)
        StrangerAnswers(s);
    s.Receive(DiscoverListing(then, extra), then);
}

// The wizard's Default run: network settings by DHCP, which hands the device ADDRESS_C; it
// answers them from answersFrom, then the apply step from its lease, and the final page asks
// again.
void WizardDefaultRun(Session& s, bool stranger, const char* answersFrom)
{
    NAS* pending = s.m_ctrl.SnapshotSelected();
    *pending = AskedToMove(s, nullptr);
    pending->SetTask("WizardNetworkSetting");
    ASSERT_EQ(ENCODE_OK, s.m_ctrl.SendConfigNetwork(*pending));
    s.m_ctrl.m_acceptNetworkReply = 1;
    s.Receive(NetworkSetReply(answersFrom), answersFrom);
    ASSERT_TRUE(s.m_pages.Has("OnNetworkSetDone WizardNetworkSetting"));
    // As the network check page does.
    s.m_ctrl.m_acceptNetworkReply = 0;
    s.Selected().m_ip1 = answersFrom;

    s.Selected().m_result = WIZ_RESULT_PENDING;
    ASSERT_EQ(ENCODE_OK, s.m_ctrl.SendWizConfig(*pending));
    s.Receive(Progress(50, 6), ADDRESS_C);
    if (stranger)
        s.Receive(Progress(60, 6), STRANGER);
    s.Receive(WizResultReply(ADDRESS_C), ADDRESS_C);
    EXPECT_EQ(stranger ? WIZ_RESULT_PENDING : WIZ_RESULT_OK, s.Selected().m_result)
        << answersFrom << (stranger ? ", stranger" : "");
    EXPECT_EQ(1u, s.m_pages.Count("ResetTicks")); // the device's progress only
    if (stranger)
        return; // the apply page waits in vain
    s.m_ctrl.SendGetConfig();
    s.Receive(DiscoverListing(ADDRESS_C), ADDRESS_C);
}

// The device's Discover reply under its NAS_ID (header version 2), listing address.
ByteString NASIDListing(const char* address)
{
    return DiscoverListing(address, "\tNAS_ID:1@2").Set(2, {2});
}

// A stranger's Discover reply under the device's NAS_ID, with a MAC and a key of its own; or
// in its place the device's own, from address.
void UnderTheNASID(Session& s, bool stranger, const char* address)
{
    if (!stranger) {
        s.Receive(NASIDListing(address), address);
        return;
    }
    const std::vector<int> q = Quad(STRANGER);
    const std::string items = "\tKEY:" + std::string(DeviceKeyText(1).ToAscii()) + "\tNAS_ID:1@2";
    s.Receive(DiscoverReply({0x00, 0x1a, 0x2b, 0x3c, 0x4d, 0x99}, q[0], q[1], q[2], q[3], items)
                  .Set(2, {2}),
              STRANGER);
}

// The device answers a discovery under its NAS_ID; byNASID: the record stored under it is
// picked, else the one refreshed or picked before (under the MAC) carries it. The wizard's
// network settings ask it to take asked (DHCP when null) and it answers from answersFrom; a
// stranger under its NAS_ID (or the device from answersFrom, in its place) answers before or
// after it.
void NASIDDeviceMoves(Session& s, bool stranger, bool byNASID, const char* asked,
                      const char* answersFrom, bool strangerFirst)
{
    s.m_ctrl.SendDiscover();
    s.Receive(NASIDListing(ADDRESS_A), ADDRESS_A);
    if (byNASID)
        s.m_ctrl.SetSelected(s.m_ctrl.m_wiredDevices.Find("00:00:01:00:00:02"));
    NAS request = AskedToMove(s, asked);
    request.SetTask("WizardNetworkSetting");
    ASSERT_EQ(ENCODE_OK, s.m_ctrl.SendConfigNetwork(request));
    s.m_ctrl.m_acceptNetworkReply = 1;
    if (strangerFirst)
        UnderTheNASID(s, stranger, answersFrom);
    s.Receive(NetworkSetReply(answersFrom), answersFrom);
    if (!strangerFirst)
        UnderTheNASID(s, stranger, answersFrom);
}

} // namespace

TEST(ControllerFollowing, TheDevicesOwnAddressesAreNeverItsRivals)
{
    using Script = void (*)(Session&, bool stranger);
    const struct
    {
        const char* what;
        Script script;
        const char* ends;     // where the device answers last
        const char* untested; // an address no reachability test may go to meanwhile
        // Another device is picked or logged in to: only the saved address is checked.
        bool savedOnly = false;
    } cases[] = {
        {"settings: the device answers, then moves",
         [](Session& s, bool stranger) {
             ConfigurationPage(s, stranger, ADDRESS_B, ADDRESS_A, ADDRESS_B);
         },
         ADDRESS_B, ADDRESS_A},
        {"settings: the device answers the settings and the follow-up query, then moves",
         [](Session& s, bool stranger) {
             ConfigurationPage(s, stranger, ADDRESS_B, ADDRESS_A, ADDRESS_A);
         },
         ADDRESS_A, ADDRESS_A},
        {"settings: the device moves, then answers",
         [](Session& s, bool stranger) {
             ConfigurationPage(s, stranger, ADDRESS_B, ADDRESS_B, ADDRESS_B);
         },
         ADDRESS_B, nullptr},
        {"settings: DHCP, the device answers, then takes its lease",
         [](Session& s, bool stranger) {
             ConfigurationPage(s, stranger, nullptr, ADDRESS_A, ADDRESS_C);
         },
         ADDRESS_C, ADDRESS_A},
        {"settings: DHCP, the lease keeps the device where it was",
         [](Session& s, bool stranger) {
             ConfigurationPage(s, stranger, nullptr, ADDRESS_A, ADDRESS_A);
         },
         ADDRESS_A, ADDRESS_A},
        {"settings: DHCP, the device answers the settings and the follow-up where it was, "
         "then from its lease; a stranger with a key of its own in its place",
         [](Session& s, bool stranger) {
             ConfigurationPage(s, false, nullptr, ADDRESS_A, ADDRESS_A);
             if (stranger)
                 StrangerWithItsOwnKey(s);
             else
                 s.Receive(DiscoverListing(ADDRESS_C), ADDRESS_C);
         },
         ADDRESS_C, ADDRESS_A},
        {"settings: DHCP, the device answers where it was; a minute later a stranger",
         [](Session& s, bool stranger) {
             ConfigurationPage(s, false, nullptr, ADDRESS_A, ADDRESS_A);
             s.Later(60000);
             if (stranger)
                 StrangerAnswers(s);
         },
         ADDRESS_A, ADDRESS_A},
        {"settings: DHCP, the lease keeps the device where it was, the stranger first",
         [](Session& s, bool stranger) {
             NAS edited = AskedToMove(s, nullptr);
             ASSERT_EQ(ENCODE_OK, s.m_ctrl.SendConfiguration(s.Selected(), edited));
             if (stranger)
                 StrangerAnswers(s);
             s.Receive(ConfigurationReply(ADDRESS_A), ADDRESS_A);
             s.Receive(DiscoverListing(ADDRESS_A), ADDRESS_A);
         },
         ADDRESS_A, nullptr},
        {"settings: DHCP, the lease keeps the device where it was, a stranger with a key of "
         "its own first",
         [](Session& s, bool stranger) {
             NAS edited = AskedToMove(s, nullptr);
             s.probes.clear();
             ASSERT_EQ(ENCODE_OK, s.m_ctrl.SendConfiguration(s.Selected(), edited));
             if (stranger)
                 StrangerWithItsOwnKey(s);
             s.Receive(ConfigurationReply(ADDRESS_A), ADDRESS_A);
             s.Receive(DiscoverListing(ADDRESS_A), ADDRESS_A);
         },
         ADDRESS_A, ADDRESS_A},
        {"settings: the first of two ports moved, the device answering first",
         [](Session& s, bool stranger) {
             const std::string second = SecondPortItem(SECOND_PORT) + "\tDeviceNum:2";
             s.m_ctrl.SendDiscover();
             s.Receive(DiscoverListing(ADDRESS_A, second), ADDRESS_A);
             s.Receive(DiscoverListing(ADDRESS_A, second), SECOND_PORT);
             ConfigurationPage(s, stranger, ADDRESS_B, ADDRESS_A, ADDRESS_B, second);
             s.Receive(DiscoverListing(ADDRESS_B, second), SECOND_PORT);
         },
         ADDRESS_B, ADDRESS_A},
        {"wizard: the device answers the network settings, then takes its lease",
         [](Session& s, bool stranger) { WizardDefaultRun(s, stranger, ADDRESS_A); }, ADDRESS_C,
         nullptr},
        {"wizard: the device takes its lease, then answers",
         [](Session& s, bool stranger) { WizardDefaultRun(s, stranger, ADDRESS_C); }, ADDRESS_C,
         nullptr},
        {"wizard: DHCP, a device picked under its NAS_ID answers from its lease; a stranger "
         "under that NAS_ID with a MAC and key of its own in its place",
         [](Session& s, bool stranger) {
             NASIDDeviceMoves(s, stranger, true, nullptr, ADDRESS_C, false);
         },
         ADDRESS_C, nullptr},
        {"wizard: DHCP, a device whose record carries its NAS_ID, stored under another key or "
         "none, answers from its lease; a stranger under that NAS_ID in its place",
         [](Session& s, bool stranger) {
             NASIDDeviceMoves(s, stranger, false, nullptr, ADDRESS_C, false);
         },
         ADDRESS_C, nullptr},
        {"wizard: a device picked under its NAS_ID is asked to move; a stranger under that "
         "NAS_ID answers first, then the device from where it was sent",
         [](Session& s, bool stranger) {
             NASIDDeviceMoves(s, stranger, true, ADDRESS_B, ADDRESS_B, true);
         },
         ADDRESS_B, nullptr},
        {"settings: a device whose record carries its NAS_ID answers under its MAC (header "
         "version 1), then a stranger under that NAS_ID",
         [](Session& s, bool stranger) {
             s.m_ctrl.SendGetConfig();
             s.Receive(NASIDListing(ADDRESS_A), ADDRESS_A);
             NAS edited = AskedToMove(s, ADDRESS_B);
             ASSERT_EQ(ENCODE_OK, s.m_ctrl.SendConfiguration(s.Selected(), edited));
             s.Receive(ConfigurationReply(ADDRESS_B, "\tNAS_ID:1@2").Set(2, {1}), ADDRESS_B);
             UnderTheNASID(s, stranger, ADDRESS_B);
         },
         ADDRESS_B, nullptr},
        {"settings: DHCP, the device answers under its NAS_ID and then under its MAC; a "
         "stranger under that NAS_ID, then with its MAC and key from a new address under either",
         [](Session& s, bool stranger) {
             NAS edited = AskedToMove(s, nullptr);
             ASSERT_EQ(ENCODE_OK, s.m_ctrl.SendConfiguration(s.Selected(), edited));
             s.Receive(NASIDListing(ADDRESS_A), ADDRESS_A);
             if (stranger) {
                 UnderTheNASID(s, true, ADDRESS_A);
                 s.Receive(NASIDListing(STRANGER), STRANGER);
             }
             s.Receive(DiscoverListing(ADDRESS_A), ADDRESS_A);
             if (stranger)
                 s.Receive(DiscoverListing(STRANGER), STRANGER);
         },
         ADDRESS_A, nullptr},
        {"start-up: the device answers under its NAS_ID, and a stranger under that NAS_ID",
         [](Session& s, bool stranger) {
             s.m_ctrl.SendGetConfig();
             s.Receive(NASIDListing(ADDRESS_B), ADDRESS_B);
             UnderTheNASID(s, stranger, ADDRESS_B);
         },
         ADDRESS_B, nullptr},
        {"older network page: DHCP, the device answering from its lease",
         [](Session& s, bool stranger) {
             NAS request = AskedToMove(s, nullptr);
             request.SetTask("NetworkSetting");
             s.m_pages.awaitedTask = "NetworkSetting";
             ASSERT_EQ(ENCODE_OK, s.m_ctrl.SendConfigNetwork(request));
             s.Receive(NetworkReply(0x06, 0, "ERROR:NetworkSetting").Set(36, Quad(ADDRESS_C)),
                       ADDRESS_C);
             EXPECT_TRUE(s.m_pages.Has("UploadToolpack 00:1a:2b:3c:4d:5e"));
             if (stranger) {
                 StrangerAnswers(s);
                 return; // the page waits in vain
             }
             s.m_ctrl.SendDiscover();
             s.Receive(DiscoverListing(ADDRESS_C), ADDRESS_C);
         },
         ADDRESS_C, nullptr},
        {"a lease renewed between two discoveries half a second apart",
         [](Session& s, bool stranger) {
             s.m_ctrl.SendDiscover();
             s.Receive(DiscoverListing(ADDRESS_A), ADDRESS_A);
             s.Later(500);
             s.m_ctrl.SendDiscover();
             s.Receive(DiscoverListing(ADDRESS_C), ADDRESS_C);
             if (stranger)
                 StrangerAnswers(s);
         },
         ADDRESS_C, nullptr},
        {"a hundred repeats from one sender",
         [](Session& s, bool stranger) {
             s.m_ctrl.SendDiscover();
             for (int i = 0; i < 100; ++i)
                 s.Receive(DiscoverListing(ADDRESS_B), ADDRESS_B);
             // One claim per sender, under the one identity a version 1 reply has.
             EXPECT_EQ(1u, s.m_ctrl.Claims().ClaimCount());
             if (stranger)
                 StrangerAnswers(s);
         },
         ADDRESS_B, nullptr},
        {"another device picked while the saved device's answer settles",
         [](Session& s, bool stranger) {
             ImportersDeviceAnswers(s, stranger);
             const ByteString other =
                 DiscoverReply({0x00, 0x1a, 0x2b, 0x3c, 0x4d, 0x77}, 10, 77, 0, 33);
             s.m_ctrl.SendDiscover();
             s.Receive(other, "10.77.0.33");
             s.m_ctrl.SetSelected(s.m_ctrl.m_wiredDevices.Find("00:1a:2b:3c:4d:77"));
             // The picked device answers the next discovery before the first answer settled.
             s.Later(500);
             s.m_ctrl.SendDiscover();
             s.Receive(other, "10.77.0.33");
         },
         ADDRESS_B, nullptr, true},
        {"the importer logged in to another device while the saved device's answer settles",
         [](Session& s, bool stranger) {
             ImportersDeviceAnswers(s, stranger);
             s.SetConfigValue("/xFerry/MAC", "00:1a:2b:3c:4d:77");
         },
         ADDRESS_A, nullptr, true},
    };
    for (const auto& c : cases) {
        for (const bool stranger : {false, true}) {
            for (const bool picked : {true, false}) {
                const std::string what = std::string(c.what) + (picked ? ", picked" : ", saved") +
                                         (stranger ? ", a stranger in the round" : "");
                Session s;
                s.Answered(picked);
                c.script(s, stranger);
                if (c.untested != nullptr) {
                    EXPECT_EQ(0, std::count(s.probes.begin(), s.probes.end(), c.untested)) << what;
                }
                if (!c.savedOnly) {
                    EXPECT_EQ(stranger, s.Rivals().count(STRANGER) == 1) << what;
                    EXPECT_EQ(stranger ? int(SEND_CONTESTED) : int(ENCODE_OK),
                              s.m_ctrl.SendAuth("admin", "pw", false, false))
                        << what;
                    EXPECT_FALSE(s.LoginAnswerCountsFrom(STRANGER)) << what;
                }
                if (!c.savedOnly && !stranger) {
                    EXPECT_EQ(c.ends, s.Selected().GetIP1()) << what;
                    EXPECT_TRUE(s.LoginAnswerCountsFrom(c.ends)) << what;
                }
                // A contested device's address is never saved: the last session's stays.
                s.Later(DeviceClaims::WINDOW_MS);
                EXPECT_EQ(stranger ? ADDRESS_A : c.ends, s.SavedAddress()) << what;
            }
        }
    }
}

// A device with two ports answers the wizard's network settings from its first port; the user
// looks at another device and back; its answer to a query in the same round comes from its
// second port. That is the device, not a rival; a stranger answering the settings is one.
TEST(ControllerFollowing, ATwoPortDevicesOtherPortAfterItsNetworkSettingsIsNoRival)
{
    const std::string listsBoth = SecondPortItem(SECOND_PORT) + "\tDeviceNum:2";
    for (const bool stranger : {false, true}) {
        Session s;
        s.Answered(true);
        s.m_ctrl.SendDiscover();
        s.Receive(DiscoverListing(ADDRESS_A, listsBoth), ADDRESS_A);
        NAS request = AskedToMove(s, ADDRESS_A);
        request.SetTask("WizardNetworkSetting");
        ASSERT_EQ(ENCODE_OK, s.m_ctrl.SendConfigNetwork(request));
        s.m_ctrl.m_acceptNetworkReply = 1;
        s.Receive(NetworkSetReply(ADDRESS_A), ADDRESS_A);
        if (stranger)
            s.Receive(NetworkSetReply(ADDRESS_A), STRANGER);
        NAS* device = &s.Selected();
        NAS other;
        s.m_ctrl.SetSelected(&other);
        s.m_ctrl.SetSelected(device);
        s.Receive(DiscoverListing(ADDRESS_A, listsBoth), SECOND_PORT);
        EXPECT_EQ(stranger, !s.Rivals().empty());
        EXPECT_EQ(stranger, s.Rivals().count(STRANGER) == 1);
    }
}

TEST(ControllerFollowing, RepliesWithoutAnIdentityShareOneSlotAndNeverContest)
{
    // Header version 2 without a NAS_ID item: the key is the identity of zeros.
    const auto anonymous = [](const std::vector<int>& mac, const char* address) {
        const std::vector<int> q = Quad(address);
        return DiscoverReply(mac, q[0], q[1], q[2], q[3]).Set(2, {2});
    };
    const std::vector<int> other = {0x00, 0x1a, 0x2b, 0x3c, 0x4d, 0x77};
    for (const bool stranger : {false, true}) {
        Session s;
        for (int round = 0; round < 2; ++round) {
            s.m_ctrl.SendDiscover();
            s.Receive(anonymous(other, "10.77.0.33"), "10.77.0.33");
            s.Receive(anonymous(DEVICE_MAC, ADDRESS_B), ADDRESS_B);
        }
        // A host copying the saved device's MAC still contests it.
        if (stranger)
            s.Receive(anonymous(DEVICE_MAC, STRANGER), STRANGER);
        const NAS* slot = s.m_ctrl.m_allDevices.Find(DeviceClaims::NO_IDENTITY);
        ASSERT_NE(nullptr, slot);
        EXPECT_EQ(ADDRESS_B, slot->GetIP1()) << stranger; // the last reply taken
        const std::set<std::string> rivals =
            stranger ? std::set<std::string>{ADDRESS_B, STRANGER} : std::set<std::string>{};
        EXPECT_EQ(rivals, s.Rivals());
        s.Later(DeviceClaims::WINDOW_MS);
        EXPECT_EQ(stranger ? ADDRESS_A : ADDRESS_B, s.SavedAddress());
    }
}

TEST(ControllerFollowing, TheSavedAddressWaitsForRepliesThatWaitToBeHandled)
{
    const auto queued = [](const ByteString& datagram, const char* from) {
        return HPTController::Received{nullptr, InetAddr(std::string(from)), datagram.bytes};
    };
    for (const bool stranger : {false, true}) {
        Session s;
        s.m_ctrl.SendGetConfig();
        s.Receive(DiscoverListing(ADDRESS_B), ADDRESS_B);
        // The settle time runs out while another device's reply is handled (the settle timer
        // runs during its reachability test); behind it a stranger's reply for the device may
        // wait.
        bool settled = false;
        s.m_ctrl.m_reachabilityProbe = [&](const wxString&, const wxString&, int& error) {
            s.Later(DeviceClaims::WINDOW_MS);
            settled = true;
            error = 0;
            return true;
        };
        std::vector<HPTController::Received> batch = {queued(
            DiscoverReply({0x00, 0x1a, 0x2b, 0x3c, 0x4d, 0x77}, 10, 77, 0, 33), "10.77.0.33")};
        if (stranger)
            batch.push_back(queued(DiscoverListing(STRANGER), STRANGER));
        s.m_ctrl.QueueReceived(batch);
        ASSERT_TRUE(settled) << stranger;
        const std::set<std::string> rivals =
            stranger ? std::set<std::string>{ADDRESS_B, STRANGER} : std::set<std::string>{};
        EXPECT_EQ(rivals, s.Rivals()) << stranger;
        s.Later(DeviceClaims::WINDOW_MS);
        EXPECT_EQ(stranger ? ADDRESS_A : ADDRESS_B, s.SavedAddress()) << stranger;
    }
}

TEST(ControllerFollowing, AnAddressHeardBeforeAContestIsNeverSaved)
{
    // The stranger answers first and is noted as the saved device; the device contests it
    // before the settle timer runs.
    Session s;
    s.m_ctrl.SendGetConfig();
    s.Receive(DiscoverListing(STRANGER), STRANGER);
    s.Receive(DiscoverListing(ADDRESS_A), ADDRESS_A);
    // A later round hears the device alone, in an answer that notes no address of its own.
    s.m_ctrl.SendGetConfig();
    s.Receive(NetworkReply(0x04, 5, "MOD_ID:HDX-500"), ADDRESS_A);
    s.Later(DeviceClaims::WINDOW_MS);
    EXPECT_EQ(ADDRESS_A, s.SavedAddress());
}

TEST(ControllerFollowing, ARecordAStrangerLeftBeforeAContestIsNotBelievedAfterIt)
{
    // The stranger, under an identity text of its own with the device's MAC, answers first and
    // is listed; the device contests it. A later discovery hears the device alone.
    Session s;
    s.m_ctrl.SendDiscover();
    s.Receive(DiscoverListing(STRANGER, "\tNAS_ID:1@2").Set(2, {2}), STRANGER);
    s.Receive(DiscoverListing(ADDRESS_A), ADDRESS_A);
    s.m_ctrl.SendDiscover();
    s.Receive(DiscoverListing(ADDRESS_A), ADDRESS_A);
    s.Later(DeviceClaims::WINDOW_MS);
    // The device's own slot is believed again; the one the stranger filled is not.
    const struct
    {
        const char* key;
        int sent;
    } slots[] = {{"00:00:01:00:00:02", SEND_CONTESTED}, {"00:1a:2b:3c:4d:5e", ENCODE_OK}};
    for (const auto& slot : slots) {
        NAS* record = s.m_ctrl.m_wiredDevices.Find(slot.key);
        ASSERT_NE(nullptr, record) << slot.key;
        s.m_ctrl.SetSelected(record);
        EXPECT_EQ(slot.sent, s.m_ctrl.SendAuth("admin", "pw", true, false)) << slot.key;
    }
}

TEST(ControllerFollowing, AQueryOfOursEndsTheMoveItsAnswersFollow)
{
    // Switched to DHCP, the device answers from where it was; its lease is not heard yet. A new
    // address answering for it is that lease until a discovery or query of ours asks where
    // the device is now: then it is nobody the device was ever known at.
    // Nor is a reply that carries a key other than the device's: the device keeps its key.
    using Query = void (*)(HPTController&);
    // A Progress packet (no key), or the wizard's settings answer with the key of device.
    const auto reply = [](const char* from, int device) {
        if (device < 0)
            return Progress(50, 6);
        const std::string text = "ERR_CODE:0\tKEY:" + std::string(DeviceKeyText(device).ToAscii());
        return NetworkReply(0x4A, 0, text).Set(36, Quad(from));
    };
    const struct
    {
        const char* what;
        Query query;
        const char* from;
        int key; // the device whose key the reply carries; -1 for none
        bool followed;
    } cases[] = {
        {"its lease, no query between", nullptr, ADDRESS_C, -1, true},
        {"a stranger after a discovery", [](HPTController& c) { c.SendDiscover(); }, STRANGER, -1,
         false},
        {"a stranger after a query", [](HPTController& c) { c.SendGetConfig(); }, STRANGER, -1,
         false},
        {"its lease, in a settings answer with its key", nullptr, ADDRESS_C, 0, true},
        {"a stranger, in a settings answer with a key of its own", nullptr, STRANGER, 1, false},
    };
    for (const auto& c : cases) {
        Session s;
        s.Answered(true);
        NAS edited = AskedToMove(s, nullptr);
        ASSERT_EQ(ENCODE_OK, s.m_ctrl.SendConfiguration(s.Selected(), edited));
        s.Receive(ConfigurationReply(ADDRESS_A), ADDRESS_A);
        if (c.query != nullptr)
            c.query(s.m_ctrl);
        s.m_pages.calls.clear();
        s.Selected().m_result = WIZ_RESULT_PENDING;
        s.Receive(reply(c.from, c.key), c.from);
        const bool followed = c.followed;
        EXPECT_EQ(followed, s.m_pages.Has("ResetTicks") || s.Selected().m_result == WIZ_RESULT_OK)
            << c.what;
        EXPECT_EQ(followed ? c.from : ADDRESS_A, s.Selected().GetIP1()) << c.what;
        EXPECT_EQ(followed, s.LoginAnswerCountsFrom(c.from)) << c.what;
    }
}

TEST(ControllerFollowing, ALeaseAnotherHostTookEndsWhenTheDeviceAnswersAgain)
{
    // Switched to DHCP, the device answers from where it was; a Progress (no key) from a new
    // address is taken as its lease, and its holder answers for another device. The device
    // then answers from where it was, in the round of more settings or of a query of ours: the
    // lease was another host's. In the twin the device holds it and answers from there.
    using Again = void (*)(Session&);
    const struct
    {
        const char* what;
        Again again;
    } cases[] = {
        {"more DHCP settings",
         [](Session& s) {
             NAS edited = AskedToMove(s, nullptr);
             ASSERT_EQ(ENCODE_OK, s.m_ctrl.SendConfiguration(s.Selected(), edited));
         }},
        {"a query of ours", [](Session& s) { s.m_ctrl.SendGetConfig(); }},
    };
    const char* const other = "10.77.0.33"; // where the other device is, its reply says
    for (const auto& c : cases) {
        for (const bool stranger : {false, true}) {
            const std::string what = std::string(c.what) + (stranger ? ", a stranger" : "");
            const char* const lease = stranger ? STRANGER : ADDRESS_C;
            const char* const device = stranger ? ADDRESS_A : ADDRESS_C;
            Session s;
            s.Answered(true);
            NAS edited = AskedToMove(s, nullptr);
            ASSERT_EQ(ENCODE_OK, s.m_ctrl.SendConfiguration(s.Selected(), edited));
            s.Receive(ConfigurationReply(ADDRESS_A), ADDRESS_A);
            s.Receive(Progress(50, 6), lease);
            ASSERT_TRUE(s.LoginAnswerCountsFrom(lease)) << what;
            s.Receive(NetworkSetReply(other).Set(HPTPacket::HEADER_SIZE,
                                                 {0x00, 0x1a, 0x2b, 0x3c, 0x4d, 0x77}),
                      lease);
            c.again(s);
            s.Receive(DiscoverListing(device), device);
            EXPECT_EQ(device, s.Selected().GetIP1()) << what;
            EXPECT_TRUE(s.LoginAnswerCountsFrom(device)) << what;
            EXPECT_FALSE(s.LoginAnswerCountsFrom(STRANGER)) << what;
            EXPECT_FALSE(s.LoginAnswerCountsFrom(other)) << what;
            EXPECT_EQ(ENCODE_OK, s.m_ctrl.SendAuth("admin", "pw", false, false)) << what;
            s.Later(DeviceClaims::WINDOW_MS);
            EXPECT_EQ(device, s.SavedAddress()) << what;
        }
    }
}

TEST(ControllerFollowing, SettingsToARecordNeverHeardLearnTheKeyFromTheDevicesAnswer)
{
    // The start-up record knows where the device was (as the network check page notes it), not
    // its key. The wizard's DHCP settings go out; the device answers them, with its key, from
    // where it was, then its apply step from its lease; then a Progress (no key) from a
    // stranger, which contests it, or in the twin from the device.
    const std::string key = "\tKEY:" + std::string(DeviceKeyText().ToAscii());
    for (const bool stranger : {false, true}) {
        Session s;
        s.Selected().m_ip1 = ADDRESS_A;
        NAS* pending = s.m_ctrl.SnapshotSelected();
        *pending = AskedToMove(s, nullptr);
        pending->SetTask("WizardNetworkSetting");
        ASSERT_EQ(ENCODE_OK, s.m_ctrl.SendConfigNetwork(*pending));
        s.Receive(NetworkReply(0x4A, 0, "ERR_CODE:0" + key).Set(36, Quad(ADDRESS_A)), ADDRESS_A);
        s.Selected().m_result = WIZ_RESULT_PENDING;
        ASSERT_EQ(ENCODE_OK, s.m_ctrl.SendWizConfig(*pending));
        s.Receive(NetworkReply(0x4A, 0, "ERR_CODE:0" + key).Set(36, Quad(ADDRESS_C)), ADDRESS_C);
        EXPECT_EQ(WIZ_RESULT_OK, s.Selected().m_result) << stranger;
        s.m_pages.calls.clear();
        s.Receive(Progress(50, 6), stranger ? STRANGER : ADDRESS_C);
        EXPECT_EQ(!stranger, s.m_pages.Has("ResetTicks")) << stranger;
        EXPECT_EQ(ADDRESS_C, s.Selected().GetIP1()) << stranger;
        EXPECT_EQ(stranger, s.Rivals().count(STRANGER) == 1) << stranger;
        EXPECT_EQ(!stranger, s.LoginAnswerCountsFrom(ADDRESS_C)) << stranger;
        EXPECT_FALSE(s.LoginAnswerCountsFrom(STRANGER)) << stranger;
    }
}

TEST(ControllerFollowing, ALeaseIsNotBelievedOnceTheDeviceContradictsIt)
{
    // DHCP settings go out; a host answers from a new address and is taken as the device's
    // lease (a Progress without a key, or a Discover reply whose key the record did not know
    // yet); then the device answers in a way the lease cannot be its own. In the twin the
    // device itself holds the lease (at ADDRESS_C) and answers from there.
    const char* const elsewhere = "10.77.0.70";
    const std::string ownKey = "\tKEY:" + std::string(DeviceKeyText(0).ToAscii());
    const std::string otherKey = "\tKEY:" + std::string(DeviceKeyText(1).ToAscii());
    const auto discover = [](const char* at, const std::string& key) {
        const std::vector<int> q = Quad(at);
        return DiscoverReply(DEVICE_MAC, q[0], q[1], q[2], q[3], key);
    };
    const auto wizResult = [&](const char* at) {
        return NetworkReply(0x4A, 0, "ERR_CODE:0" + ownKey).Set(36, Quad(at));
    };
    const auto dhcp = [](Session& s) {
        NAS edited = AskedToMove(s, nullptr);
        ASSERT_EQ(ENCODE_OK, s.m_ctrl.SendConfigNetwork(edited));
    };
    enum Record { HEARD, NOTED, NOTHING }; // a discovery heard it; its address only; nothing
    enum Lease { PROGRESS, DISCOVER, DISCOVER_A_MINUTE_LATER };
    const struct
    {
        const char* what;
        Record record; // what the record knew of the device when the settings went out
        Lease lease;   // what the holder sends (a stranger with a key of its own)
        void (*between)(Session&);
        bool discoverAfter; // the device answers with a Discover reply, else a WIZ_Config one
        const char* from;   // where the device answers from, when not from its lease
    } cases[] = {
        {"the device's key is not the one the lease gave", NOTED, DISCOVER, [](Session&) {}, false,
         ADDRESS_A},
        {"after settings to another address, the device answers from a third", HEARD, PROGRESS,
         [](Session& s) {
             NAS edited = AskedToMove(s, ADDRESS_B);
             ASSERT_EQ(ENCODE_OK, s.m_ctrl.SendConfigNetwork(edited));
         },
         true, elsewhere},
        {"more DHCP settings start from the record the lease holder filled", HEARD, PROGRESS,
         [](Session& s) {
             s.m_ctrl.SendGetConfig();
             NAS edited = AskedToMove(s, nullptr);
             ASSERT_EQ(ENCODE_OK, s.m_ctrl.SendConfigNetwork(edited));
         },
         false, ADDRESS_A},
        {"after a query, the device answers with a key its record did not have", NOTED, PROGRESS,
         [](Session& s) { s.m_ctrl.SendGetConfig(); }, true, ADDRESS_A},
        {"more settings, to the record the lease holder's reply filled", NOTED, DISCOVER,
         [](Session& s) {
             s.m_ctrl.SetSelected(s.m_ctrl.m_wiredDevices.Find("00:1a:2b:3c:4d:5e"));
             NAS edited = AskedToMove(s, nullptr);
             ASSERT_EQ(ENCODE_OK, s.m_ctrl.SendConfigNetwork(edited));
         },
         true, ADDRESS_A},
        {"a minute after the settings, a host the move does not know", NOTHING,
         DISCOVER_A_MINUTE_LATER, [](Session&) {}, false, ADDRESS_A},
    };
    for (const auto& c : cases) {
        for (const bool stranger : {false, true}) {
            const std::string what = std::string(c.what) + (stranger ? ", a stranger" : "");
            Session s;
            if (c.record == HEARD)
                s.Answered(true);
            else if (c.record == NOTED)
                s.Selected().m_ip1 = ADDRESS_A; // as the network check page notes it
            dhcp(s);
            if (c.record == HEARD)
                s.Receive(NetworkSetReply(ADDRESS_A), ADDRESS_A);
            const char* const holder = stranger ? STRANGER : ADDRESS_C;
            if (c.lease == PROGRESS) {
                s.Receive(Progress(50, 6), holder);
            } else {
                if (c.lease == DISCOVER_A_MINUTE_LATER)
                    s.Later(60000);
                s.Receive(discover(holder, stranger ? otherKey : ownKey), holder);
            }
            s.Later(DeviceClaims::WINDOW_MS); // what the lease holder gave may be saved
            c.between(s);
            const char* const from = stranger ? c.from : ADDRESS_C;
            s.Receive(c.discoverAfter ? discover(from, ownKey) : wizResult(from), from);
            EXPECT_FALSE(s.LoginAnswerCountsFrom(STRANGER)) << what;
            EXPECT_EQ(!stranger, s.LoginAnswerCountsFrom(ADDRESS_C)) << what;
            s.Later(DeviceClaims::WINDOW_MS);
            EXPECT_NE(STRANGER, s.SavedAddress()) << what;
            // Nothing goes out encrypted with the stranger's key.
            const wxString key = s.Selected().GetKey();
            NAS edited = AskedToMove(s, ADDRESS_B);
            EXPECT_FALSE(s.m_ctrl.SendConfiguration(s.Selected(), edited) == ENCODE_OK &&
                         key == DeviceKeyText(1))
                << what;
        }
    }
}

TEST(ControllerFollowing, AnotherDevicesLeaseLeavesTheSavedDevicesLeaseAsItIs)
{
    // The saved device takes a DHCP lease and is saved there; the user then switches another
    // device to DHCP before the first answers again, and that one takes a lease of its own.
    Session s;
    s.Answered(true);
    NAS edited = AskedToMove(s, nullptr);
    ASSERT_EQ(ENCODE_OK, s.m_ctrl.SendConfigNetwork(edited));
    s.Receive(Progress(50, 6), ADDRESS_C);
    s.Receive(DiscoverListing(ADDRESS_C), ADDRESS_C);
    s.Later(DeviceClaims::WINDOW_MS);
    ASSERT_EQ(ADDRESS_C, s.SavedAddress());

    const std::vector<int> other = {0x00, 0x1a, 0x2b, 0x3c, 0x4d, 0x77};
    s.Receive(DiscoverReply(other, 10, 77, 0, 33), "10.77.0.33");
    s.m_ctrl.SetSelected(s.m_ctrl.m_wiredDevices.Find("00:1a:2b:3c:4d:77"));
    NAS otherEdited = AskedToMove(s, nullptr);
    ASSERT_EQ(ENCODE_OK, s.m_ctrl.SendConfigNetwork(otherEdited));
    s.Receive(Progress(50, 6).Set(HPTPacket::HEADER_SIZE, other), "10.77.0.34");
    EXPECT_TRUE(s.LoginAnswerCountsFrom("10.77.0.34"));
    s.Later(DeviceClaims::WINDOW_MS);
    EXPECT_EQ(ADDRESS_C, s.SavedAddress());
}
