// Who answers for the selected device, on bytes alone: it is followed wherever it moves, and
// two hosts answering for it in one round are neither believed. No socket is opened.
#include <gtest/gtest.h>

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
             s.Receive(NetworkReply(0x04, 5, "MOD_ID:HDX-500").Set(36, Quad(ADDRESS_B)),
                       ADDRESS_B);
             s.Receive(DiscoverListing(ADDRESS_B), ADDRESS_B);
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
        const char* device; // where the device answers from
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
             s.Receive(NetworkReply(0x04, 5, "MOD_ID:HDX-500").Set(36, Quad(ADDRESS_B)),
                       ADDRESS_B);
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
        const std::set<std::string> both = {c.device, STRANGER};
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
    }
}
