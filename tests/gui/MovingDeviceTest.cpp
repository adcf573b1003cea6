// A device that changes its own address when the wizard or the configuration page asks it
// to: the program follows it there, whether it answers before or after it moves, in the
// running program against the simulated LAN.
#include <gtest/gtest.h>

#include <wx/bmpbuttn.h>
#include <wx/fileconf.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include <string>

#include "AppFixture.h"
#include "HDKConfigDlg.h"
#include "HDKConfigWiz_Adduser.h"
#include "HDKConfigWiz_Confirm.h"
#include "HDKConfigWiz_Final.h"
#include "HDKConfigWiz_WizType.h"
#include "HDKPopWinLogin.h"
#include "HDKPopWinWarning.h"
#include "HPTController.h"
#include "HPTGUI.h"
#include "NAS.h"

using namespace hdktest;

namespace {

const char* const kLease = "10.77.0.50";
const char* const kStatic = "10.77.0.60";

void Type(wxWindow* page, int id, const wxString& text)
{
    auto* field = wxDynamicCast(page->FindWindow(id), wxTextCtrl);
    ASSERT_NE(field, nullptr) << id;
    field->SetValue(text);
}

// The default LAN; the device gets the moving behaviour under test and is selected.
class MovingDevice : public AppFixture
{
protected:
    void StartWith(const std::string& device, const std::string& stateJson)
    {
        Start("default");
        m_device = device;
        ASSERT_FALSE(m_lan->Control(device, "{\"state\": " + stateJson + "}").IsNull());
        ASSERT_NE(SelectDevice(wxString::FromUTF8(m_lan->Find(device)->hostname)), nullptr);
        Controller().SnapshotSelected();
    }

    bool AtAddress(const wxString& address)
    {
        return Selected().GetIP1() == address && Selected().m_status != NAS_DOWN;
    }

    std::string m_device;
    AnswerEvery<HDKPopWinWarning> m_warnings;
};

// Whether the device answers from its old address before it moves.
class WizardOnALease : public MovingDevice, public testing::WithParamInterface<bool>
{
};

} // namespace

TEST_P(WizardOnALease, DefaultSetupReachesTheFinalPageAndFollowsTheDevice)
{
    StartWith("fresh", std::string("{\"dhcp_offer\": \"") + kLease + "\", \"answers_before_moving\": " +
                           (GetParam() ? "true" : "false") + "}");
    ASSERT_TRUE(EnterWizardAsAdmin(m_device));

    // The network step switches the device to DHCP, which hands it another address.
    Press(m_frame->m_wizTypePage, ID_PAGE_NEXT);
    ASSERT_TRUE(WaitForPage(PAGE_PASSWD, 10000)) << m_warnings.Last();
    EXPECT_EQ(m_lan->State(m_device)["ports"][size_t(0)]["ip"].Str(), kLease);
    TypeNewAdminPassword("n3wAdmin");
    ASSERT_EQ(Current(), PAGE_ADDUSER);
    Press(m_frame->m_adduserPage, ID_PAGE_NEXT);
    ASSERT_EQ(Current(), PAGE_WIZ_CONFIRM);

    // The apply step's Progress and its reply come from the new address.
    Press(m_frame->m_confirmPage, ID_PAGE_NEXT);
    ASSERT_TRUE(WaitForPage(PAGE_FINAL, 20000)) << m_warnings.Last();
    EXPECT_EQ(m_frame->m_finalPage->GetSubtitle(), "Default Configuration Completed");
    EXPECT_EQ(m_lan->Log(m_device, "WIZ_Config").size(), 1u);
    EXPECT_EQ(m_lan->State(m_device)["accounts"]["admin"]["password"].Str(), "n3wAdmin");

    // Finish: the device page shows the device online where it now is.
    Press(m_frame->m_finalPage, ID_FINAL_FINISH);
    EXPECT_EQ(Current(), PAGE_MAIN);
    EXPECT_TRUE(WaitFor([&] { return AtAddress(kLease) && Selected().m_status == NAS_ONLINE; }, 8000))
        << Selected().GetIP1();
    EXPECT_TRUE(WaitFor([&] { return m_app->GetConfig()->Read("/xFerry/IP", "") == kLease; }, 5000))
        << m_app->GetConfig()->Read("/xFerry/IP", "");
    EXPECT_TRUE(Controller().SelectedRivals().empty());
    EXPECT_TRUE(m_warnings.m_seen.empty()) << m_warnings.Last();
    Shot(GetParam() ? "wizard_lease_answer_first" : "wizard_lease_move_first");
}

INSTANTIATE_TEST_SUITE_P(AnswerOrder, WizardOnALease, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "AnswersBeforeMoving" : "MovesBeforeAnswering");
                         });

TEST_F(MovingDevice, ConfigurationPageFollowsADeviceThatAnswersBeforeItMoves)
{
    StartWith("office", "{\"answers_before_moving\": true}");
    HDKConfigDlg* config = m_frame->m_configDlg;
    config->LoadFromDevice();
    ShowPage(PAGE_CONFIGURATION);
    Choose(wxDynamicCast(config->FindWindow(ID_CONFIG_STATIC), wxRadioButton));
    Type(config, ID_CONFIG_IP, kStatic);
    Type(config, ID_CONFIG_MASK, "255.255.255.0");
    Type(config, ID_CONFIG_GATEWAY, "10.77.0.1");
    Type(config, ID_CONFIG_DNS1, "10.77.0.1");
    OnNext<HDKPopWinLogin>([](HDKPopWinLogin* login) {
        login->GetPasswordField()->SetValue("secret");
        Click(login->GetLoginButton());
    });
    Press(config, ID_PAGE_NEXT);
    EXPECT_EQ(Current(), PAGE_MAIN);
    ASSERT_FALSE(m_lan->WaitFor(m_device, "Configuration", 5.0).IsNull());

    // Its reply still names the old address; the program follows it to the new one, as one
    // device, and saves that address for the importer.
    ASSERT_TRUE(WaitFor(
        [&] { return Selected().GetWebHost() == kStatic && Selected().m_status == NAS_ONLINE; }, 10000))
        << Selected().GetWebHost();
    EXPECT_EQ(m_lan->State(m_device)["ports"][size_t(0)]["ip"].Str(), kStatic);
    EXPECT_TRUE(WaitFor([&] { return m_app->GetConfig()->Read("/xFerry/IP", "") == kStatic; }, 5000));
    EXPECT_TRUE(Controller().SelectedRivals().empty());

    // A discovery soon after: the old address is where the device was, not a rival.
    Controller().SendDiscover();
    Pump(700);
    EXPECT_TRUE(Controller().SelectedRivals().empty());

    // The next login reaches it there.
    const SimJson login = WebLoginAsAdmin(m_device, "secret");
    ASSERT_FALSE(login.IsNull()) << m_warnings.Last();
    EXPECT_EQ(login["headers"]["Host"].Str(), kStatic);
    EXPECT_TRUE(m_warnings.m_seen.empty()) << m_warnings.Last();
    Shot("configuration_followed_answer_first");
}
