// The wizard from the login to the admin password page, driven through its buttons in the
// running program against the simulated LAN.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <wx/animate.h>
#include <wx/bmpbuttn.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/generic/msgdlgg.h>
#include <wx/modalhook.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include <string>
#include <vector>

#include "AppFixture.h"
#include "HDKConfigWiz_CheckNet.h"
#include "HDKConfigWiz_Adduser.h"
#include "HDKConfigWiz_Confirm.h"
#include "HDKConfigWiz_FW.h"
#include "HDKConfigWiz_Final.h"
#include "HDKConfigWiz_GoSetup.h"
#include "HDKConfigWiz_Mount.h"
#include "HDKConfigWiz_Vol.h"
#include "HDKConfigWiz_General.h"
#include "HDKConfigWiz_Passwd.h"
#include "HDKConfigWiz_SetupEth.h"
#include "HDKConfigWiz_SetupPPPoE.h"
#include "HDKConfigWiz_Start.h"
#include "HDKConfigWiz_WizType.h"
#include "HDKPopWinQuestion.h"
#include "HDKPopWinWarning.h"
#include "NAS.h"

namespace {

// Every warning pop-up answered with OK, its message kept.
using Warnings = hdktest::AnswerEvery<HDKPopWinWarning>;

template <class Control>
Control* Find(wxWindow* page, int id)
{
    return wxDynamicCast(page->FindWindow(id), Control);
}

using hdktest::Fields;

// Selects the page's radio id as a click does.
void Choose(wxWindow* page, int id)
{
    auto* radio = Find<wxRadioButton>(page, id);
    ASSERT_NE(radio, nullptr);
    hdktest::Choose(radio);
}

class Wizard : public hdktest::AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        Start(Scenario());
    }

    virtual std::string Scenario() const { return "default"; }

    // Selects the device as a click on its slot does, and enters the wizard.
    void Enter(const std::string& device)
    {
        const hdktest::SimDevice* sim = m_lan->Find(device);
        ASSERT_NE(sim, nullptr);
        m_device = device;
        ASSERT_NE(SelectDevice(wxString(sim->hostname)), nullptr) << device;
        Show(PAGE_START);
    }

    void Show(int pageId) { ShowPage(pageId); }

    void Press(wxWindow* page, int buttonId)
    {
        wxWindow* button = page->FindWindow(buttonId);
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->IsShown()) << "button " << buttonId;
        hdktest::Click(button);
        hdktest::Pump(50);
    }

    // Types the login and presses Next; the wait then runs on ticks the test gives.
    void Login(const wxString& user, const wxString& password)
    {
        auto fields = Fields(m_frame->m_startPage);
        ASSERT_EQ(fields.size(), 2u);
        fields[0]->SetValue(user);
        fields[1]->SetValue(password);
        Press(m_frame->m_startPage, ID_PAGE_NEXT);
        m_frame->m_startPage->GetTimer().Stop(); // ticks come from the test only
    }

    // Logs in as the device's admin and waits for the wizard type page.
    void LoginAsAdmin()
    {
        Login("admin", wxString(m_lan->Find(m_device)->adminPassword));
        ASSERT_TRUE(hdktest::WaitFor([&] { return Selected().m_result != AUTH_PENDING; }, 5000));
        hdktest::Tick(m_frame->m_startPage->GetTimer());
        hdktest::Pump(100);
        ASSERT_EQ(Current(), PAGE_WIZTYPE);
    }

    // Waits for the device's answer to the network step; the check page's timer is stopped
    // so that only the test's ticks count.
    void StopCheckTimer() { m_frame->m_checkNetPage->GetTimer().Stop(); }

    hdktest::SimJson LastConfigNetwork()
    {
        const auto log = m_lan->Log(m_device, "ConfigNetwork");
        return log.empty() ? hdktest::SimJson() : log.back();
    }

    std::string m_device;
    Warnings m_warnings{0};
};

} // namespace

TEST_F(Wizard, LoginResults)
{
    Enter("fresh");
    HDKConfigWiz_Start* start = m_frame->m_startPage;
    Shot("wizard_start");
    wxWindow* next = start->FindWindow(ID_PAGE_NEXT);

    // One field empty: a warning and no request.
    Login("admin", "");
    EXPECT_EQ(m_warnings.Last(), "Please input username and password.");
    hdktest::Pump(300);
    EXPECT_TRUE(m_lan->Log("fresh", "Auth").empty());
    EXPECT_TRUE(next->IsEnabled());

    struct Case
    {
        const char* user;
        const char* password;
        const char* fault; // fault set on the device first, or nullptr
        const char* faultValue;
        const char* warning; // nullptr: accepted
    } cases[] = {
        {"nobody", "x", nullptr, nullptr, "No such user."},
        {"admin", "wrong", nullptr, nullptr, "Incorrect password."},
        // A code the device should never send ends the wait as a failure at once.
        {"admin", "admin", "auth_code", "7", "The NAS refused the login. Please try again."},
        {"admin", "admin", "no_reply", "[\"Auth\"]",
         "The NAS is not responding. Please check on it."},
        {"admin", "admin", nullptr, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.user) + "/" + c.password +
                     (c.fault ? std::string(" ") + c.fault : ""));
        ASSERT_TRUE(m_lan->ClearFaults("fresh"));
        if (c.fault) {
            ASSERT_TRUE(m_lan->SetFault("fresh", c.fault, c.faultValue));
        }
        const size_t before = m_lan->Log("fresh", "Auth").size();
        Login(c.user, c.password);
        EXPECT_FALSE(next->IsEnabled());
        ASSERT_TRUE(
            hdktest::WaitFor([&] { return m_lan->Log("fresh", "Auth").size() > before; }, 5000));
        const bool silent = c.fault && std::string(c.fault) == "no_reply";
        if (silent) {
            // Twenty ticks without an answer only count; the twenty-first times out.
            for (int tick = 1; tick <= 20; ++tick)
                hdktest::Tick(start->GetTimer());
            EXPECT_TRUE(start->IsWaiting());
            EXPECT_FALSE(next->IsEnabled());
        } else {
            ASSERT_TRUE(
                hdktest::WaitFor([&] { return Selected().m_result != AUTH_PENDING; }, 5000));
        }
        const size_t seen = m_warnings.m_seen.size();
        hdktest::Tick(start->GetTimer());
        hdktest::Pump(100);
        EXPECT_FALSE(start->IsWaiting());
        EXPECT_TRUE(next->IsEnabled());
        if (c.warning) {
            ASSERT_EQ(m_warnings.m_seen.size(), seen + 1);
            EXPECT_EQ(m_warnings.Last(), c.warning);
            EXPECT_EQ(Current(), PAGE_START);
        } else {
            EXPECT_EQ(m_warnings.m_seen.size(), seen);
            EXPECT_EQ(Current(), PAGE_WIZTYPE);
            // The login password is both the current and the new admin password.
            EXPECT_EQ(Pending().GetAdminPassword(), "admin");
            EXPECT_EQ(Pending().GetNewAdminPassword(), "admin");
        }
    }
}

TEST_F(Wizard, ExitEndsTheLoginWait)
{
    Enter("fresh");
    ASSERT_TRUE(m_lan->SetFault("fresh", "no_reply", "[\"Auth\"]"));
    Login("admin", "admin");
    ASSERT_TRUE(m_frame->m_startPage->IsWaiting());
    Press(m_frame->m_startPage, ID_PAGE_EXIT);
    EXPECT_EQ(Current(), PAGE_MAIN);
    EXPECT_FALSE(m_frame->m_startPage->IsWaiting());
    // A late answer finds nobody waiting: no pop-up, no page change.
    Selected().m_result = AUTH_OK;
    for (int tick = 0; tick < 25; ++tick)
        hdktest::Tick(m_frame->m_startPage->GetTimer());
    hdktest::Pump(200);
    EXPECT_EQ(Current(), PAGE_MAIN);

    // Entering again shows empty fields and a Next that can be pressed.
    Show(PAGE_START);
    for (wxTextCtrl* field : Fields(m_frame->m_startPage))
        EXPECT_TRUE(field->GetValue().empty());
    EXPECT_TRUE(m_frame->m_startPage->FindWindow(ID_PAGE_NEXT)->IsEnabled());
}

// A Manual wired run on a device with disks, where each page's Back leads somewhere of its
// own: a page that routes as another page would goes to the wrong place here.
TEST_F(Wizard, BackAndExitOfEveryPageFollowItsRoute)
{
    Enter("fresh");
    Find<wxRadioButton>(m_frame->m_wizTypePage, ID_WIZTYPE_MANUAL)->SetValue(true);
    constexpr int HIDDEN = -1;
    const struct
    {
        int page;
        int back; // where Back leads, or HIDDEN
        bool exit;
    } pages[] = {
        {PAGE_START, HIDDEN, true},           {PAGE_WIZTYPE, HIDDEN, true},
        {PAGE_SETUPETH, PAGE_WIZTYPE, true},  {PAGE_SETUPPPPOE, PAGE_SETUPETH, true},
        {PAGE_CHECKNET, HIDDEN, false},       {PAGE_FW, PAGE_SETUPETH, true},
        {PAGE_PASSWD, PAGE_SETUPPPPOE, true}, {PAGE_GENERAL, PAGE_PASSWD, true},
        {PAGE_VOLUME, PAGE_GENERAL, true},    {PAGE_MOUNT, PAGE_VOLUME, true},
        {PAGE_ADDUSER, PAGE_MOUNT, true},     {PAGE_WIZ_CONFIRM, PAGE_ADDUSER, true},
        {PAGE_GOSETUP, HIDDEN, false},        {PAGE_FINAL, HIDDEN, false},
    };
    for (const auto& row : pages) {
        SCOPED_TRACE(testing::Message() << "page " << row.page);
        auto* page = ShowPage<HDKPageBase>(row.page);
        ASSERT_NE(page, nullptr);
        if (row.back == HIDDEN) {
            EXPECT_FALSE(page->FindWindow(ID_PAGE_BACK)->IsShown());
        } else {
            Press(page, ID_PAGE_BACK);
            EXPECT_EQ(Current(), row.back);
            ShowPage(row.page);
        }
        if (row.exit) {
            Press(page, ID_PAGE_EXIT);
            EXPECT_EQ(Current(), PAGE_MAIN);
        } else {
            EXPECT_FALSE(page->FindWindow(ID_PAGE_EXIT)->IsShown());
        }
    }
}

TEST_F(Wizard, DefaultRunToTheAdminPasswordPage)
{
    Enter("fresh");
    LoginAsAdmin();
    HDKConfigWiz_WizType* wizType = m_frame->m_wizTypePage;
    ASSERT_TRUE(Find<wxRadioButton>(wizType, ID_WIZTYPE_DEFAULT)->GetValue());
    Shot("wizard_type");

    // Next names the subtitles of pages not shown yet (the final page's among them):
    // nothing of them may reach the screen outside the frame.
    m_frame->Move(0, 200);
    hdktest::Pump(200);
    const wxRect above(0, 0, 1024, 200);
    const wxImage before = hdktest::GrabScreen(above);
    Press(wizType, ID_PAGE_NEXT);
    ASSERT_TRUE(WaitForPage(PAGE_PASSWD));
    hdktest::Pump(200);
    const wxImage after = hdktest::GrabScreen(above);
    after.SaveFile(hdktest::ArtifactDir() + "/wizard_type_next_above_frame.png", wxBITMAP_TYPE_PNG);
    EXPECT_TRUE(hdktest::SamePixels(before, after, wxRect(above.GetSize())));
    EXPECT_EQ(m_frame->m_finalPage->GetSubtitle(), "Default Configuration Completed");
    EXPECT_EQ(m_frame->m_checkNetPage->GetSubtitle(), "Check Network Connection");
    EXPECT_EQ(Controller().m_acceptNetworkReply, 0);
    EXPECT_FALSE(m_frame->m_checkNetPage->IsWaiting());

    // What the device received: DHCP, DNS from DHCP, the model as host name, no PPPoE.
    const hdktest::SimJson request = LastConfigNetwork();
    ASSERT_FALSE(request.IsNull());
    EXPECT_EQ(request.Item("ERROR"), "WizardNetworkSetting");
    EXPECT_EQ(request["block"]["dhcp"].Int(), 1);
    EXPECT_EQ(request["block"]["dns_auto"].Int(), 1);
    EXPECT_EQ(request["block"]["hostname"].Str(), "NAS-460");
    EXPECT_NE(request.Item("PPPoE_Enable"), "1");
    EXPECT_FALSE(request["decrypted"].Has("PPPoE_PW"));

    // The rest of the defaults wait in the pending record for the apply step.
    EXPECT_EQ(Pending().GetVolDevNode(), "/dev/md0");
    EXPECT_EQ(Pending().GetVolDisk(), "disk1 disk2");
    EXPECT_EQ(Pending().GetVolInterface(), "Internal");
    EXPECT_EQ(Pending().GetVolFSType(), "XFS");
    EXPECT_EQ(Pending().GetVolRAIDType(), "RAID1");
    EXPECT_FALSE(Pending().GetTZCity().empty());
    EXPECT_EQ(m_frame->m_passwdPage->GetSubtitle(), "Change Admin Password");
    Shot("wizard_passwd");

    // Back from the password page of a Default run: the wizard type page.
    Press(m_frame->m_passwdPage, ID_PAGE_BACK);
    EXPECT_EQ(Current(), PAGE_WIZTYPE);
}

TEST_F(Wizard, ManualWiredRunWithStaticAddressAndPPPoE)
{
    Enter("fresh");
    LoginAsAdmin();
    Find<wxRadioButton>(m_frame->m_wizTypePage, ID_WIZTYPE_MANUAL)->SetValue(true);
    Press(m_frame->m_wizTypePage, ID_PAGE_NEXT);
    ASSERT_EQ(Current(), PAGE_SETUPETH);
    HDKConfigWiz_SetupEth* eth = m_frame->m_setupEthPage;
    EXPECT_EQ(m_frame->m_passwdPage->GetSubtitle(), "Change Admin Password (Step 3 of 7)");
    // Loaded from the device, which reports a static address: fields enabled, DNS entered.
    ASSERT_EQ(Selected().m_dhcp, 0);
    EXPECT_TRUE(Find<wxRadioButton>(eth, ID_ETH_STATIC)->GetValue());
    EXPECT_TRUE(Find<wxTextCtrl>(eth, ID_ETH_IP)->IsEnabled());
    EXPECT_EQ(Find<wxTextCtrl>(eth, ID_ETH_IP)->GetValue(), wxString(m_lan->Find("fresh")->ip));
    Shot("wizard_setupeth");

    // DHCP disables the address fields and offers both DNS choices.
    Choose(eth, ID_ETH_DHCP);
    EXPECT_FALSE(Find<wxTextCtrl>(eth, ID_ETH_IP)->IsEnabled());
    EXPECT_FALSE(Find<wxTextCtrl>(eth, ID_ETH_GATEWAY)->IsEnabled());
    EXPECT_TRUE(Find<wxRadioButton>(eth, ID_ETH_DNS_AUTO)->IsEnabled());
    Choose(eth, ID_ETH_DNS_AUTO);
    EXPECT_FALSE(Find<wxTextCtrl>(eth, ID_ETH_DNS1)->IsEnabled());

    // The static radio enables the address fields and forces entered DNS servers.
    Choose(eth, ID_ETH_STATIC);
    EXPECT_TRUE(Find<wxTextCtrl>(eth, ID_ETH_IP)->IsEnabled());
    EXPECT_TRUE(Find<wxRadioButton>(eth, ID_ETH_DNS_MANUAL)->GetValue());
    EXPECT_FALSE(Find<wxRadioButton>(eth, ID_ETH_DNS_AUTO)->IsEnabled());
    EXPECT_TRUE(Find<wxTextCtrl>(eth, ID_ETH_DNS1)->IsEnabled());

    Find<wxTextCtrl>(eth, ID_ETH_IP)->SetValue("10.77.0.50");
    Find<wxTextCtrl>(eth, ID_ETH_MASK)->SetValue("255.255.255.0");
    Find<wxTextCtrl>(eth, ID_ETH_GATEWAY)->SetValue("10.77.1.1");
    Find<wxTextCtrl>(eth, ID_ETH_DNS1)->SetValue("10.77.0.1");
    Find<wxTextCtrl>(eth, ID_ETH_DNS2)->SetValue("");
    Press(eth, ID_PAGE_NEXT);
    EXPECT_EQ(m_warnings.Last(), "Incorrect Gateway setting.");
    EXPECT_EQ(Current(), PAGE_SETUPETH);
    Find<wxTextCtrl>(eth, ID_ETH_GATEWAY)->SetValue("10.77.0.1");
    Press(eth, ID_PAGE_NEXT);
    ASSERT_EQ(Current(), PAGE_SETUPPPPOE);

    HDKConfigWiz_SetupPPPoE* pppoe = m_frame->m_setupPPPoEPage;
    Find<wxTextCtrl>(pppoe, ID_WIZPPPOE_USER)->SetValue("dsl-user");
    Find<wxTextCtrl>(pppoe, ID_WIZPPPOE_PASSWORD)->SetValue("Line-Secret");
    Find<wxTextCtrl>(pppoe, ID_WIZPPPOE_VERIFY)->SetValue("line-secret");
    Press(pppoe, ID_PAGE_NEXT);
    EXPECT_EQ(m_warnings.Last(), "The password verification failed, please re-enter the password.");
    EXPECT_TRUE(m_lan->Log("fresh", "ConfigNetwork").empty());
    Find<wxTextCtrl>(pppoe, ID_WIZPPPOE_VERIFY)->SetValue("Line-Secret");
    Shot("wizard_setuppppoe");
    Press(pppoe, ID_PAGE_NEXT);
    EXPECT_EQ(m_frame->m_checkNetPage->GetSubtitle(), "Setup Network (Step 1 of 7)");
    ASSERT_TRUE(WaitForPage(PAGE_PASSWD));
    EXPECT_EQ(m_frame->m_passwdPage->GetSubtitle(), "Change Admin Password (Step 3 of 7)");

    const hdktest::SimJson request = LastConfigNetwork();
    EXPECT_EQ(request["block"]["ip"].Str(), "10.77.0.50");
    EXPECT_EQ(request["block"]["mask"].Str(), "255.255.255.0");
    EXPECT_EQ(request["block"]["gateway"].Str(), "10.77.0.1");
    EXPECT_EQ(request["block"]["dhcp"].Int(), 0);
    EXPECT_EQ(request["block"]["dns1"].Str(), "10.77.0.1");
    EXPECT_EQ(request.Item("PPPoE_Enable"), "1");
    EXPECT_EQ(request.Item("PPPoE_ID"), "dsl-user");
    EXPECT_EQ(request["decrypted"]["PPPoE_PW"].Str(), "Line-Secret");
    // The selected record now holds the address the device reported.
    EXPECT_EQ(Selected().GetIP1(), "10.77.0.50");

    // Back from the password page of a wired run on another model: the PPPoE page, as typed.
    Press(m_frame->m_passwdPage, ID_PAGE_BACK);
    EXPECT_EQ(Current(), PAGE_SETUPPPPOE);
    EXPECT_EQ(Find<wxTextCtrl>(pppoe, ID_WIZPPPOE_USER)->GetValue(), "dsl-user");
}

TEST_F(Wizard, NetworkStepFailureTimeOutAndStrayReplies)
{
    Enter("fresh");
    LoginAsAdmin();
    HDKConfigWiz_CheckNet* check = m_frame->m_checkNetPage;

    // The device reports the setting failed: a warning, then the Ethernet page.
    ASSERT_TRUE(m_lan->SetFault("fresh", "confignet_status", "2"));
    Press(m_frame->m_wizTypePage, ID_PAGE_NEXT);
    ASSERT_TRUE(WaitForPage(PAGE_SETUPETH));
    EXPECT_EQ(m_warnings.Last(), "Network Setting failed. Please try again.");
    EXPECT_EQ(Controller().m_acceptNetworkReply, 0);
    EXPECT_FALSE(check->IsWaiting());

    // A reply that echoes another task is not the wizard's, and a silent device times out
    // on the forty-first tick: back to the wizard type page of a Default run.
    for (const char* fault : {"wrong_task", "no_reply"}) {
        SCOPED_TRACE(fault);
        ASSERT_TRUE(m_lan->ClearFaults("fresh"));
        ASSERT_TRUE(m_lan->SetFault("fresh", fault,
                                    std::string(fault) == "no_reply" ? "[\"ConfigNetwork\"]"
                                                                     : "\"NetworkSetting\""));
        Show(PAGE_WIZTYPE);
        const size_t before = m_lan->Log("fresh", "ConfigNetwork").size();
        Press(m_frame->m_wizTypePage, ID_PAGE_NEXT);
        StopCheckTimer();
        ASSERT_TRUE(hdktest::WaitFor(
            [&] { return m_lan->Log("fresh", "ConfigNetwork").size() > before; }, 5000));
        hdktest::Pump(500);
        EXPECT_EQ(Current(), PAGE_CHECKNET);
        if (std::string(fault) == "no_reply")
            Shot("wizard_checknet");
        for (int tick = 1; tick <= 40; ++tick)
            hdktest::Tick(check->GetTimer());
        EXPECT_TRUE(check->IsWaiting());
        hdktest::Tick(check->GetTimer());
        hdktest::Pump(100);
        EXPECT_EQ(m_warnings.Last(), "Configuration timeout. Please try again.");
        EXPECT_EQ(Current(), PAGE_WIZTYPE);
        EXPECT_TRUE(Find<wxRadioButton>(m_frame->m_wizTypePage, ID_WIZTYPE_DEFAULT)->GetValue());
        EXPECT_EQ(Controller().m_acceptNetworkReply, 0);
    }

    // A Manual run's time-out returns to the Ethernet page.
    Find<wxRadioButton>(m_frame->m_wizTypePage, ID_WIZTYPE_MANUAL)->SetValue(true);
    Press(m_frame->m_wizTypePage, ID_PAGE_NEXT);
    Choose(m_frame->m_setupEthPage, ID_ETH_DHCP);
    Choose(m_frame->m_setupEthPage, ID_ETH_DNS_AUTO);
    Press(m_frame->m_setupEthPage, ID_PAGE_NEXT);
    Press(m_frame->m_setupPPPoEPage, ID_PAGE_SKIP);
    ASSERT_EQ(Current(), PAGE_CHECKNET);
    StopCheckTimer();
    for (int tick = 1; tick <= 40; ++tick)
        hdktest::Tick(check->GetTimer());
    hdktest::Tick(check->GetTimer());
    hdktest::Pump(100);
    EXPECT_EQ(Current(), PAGE_SETUPETH);

    // A success report when no step waits changes nothing.
    const wxString before = Selected().GetIP1();
    NAS stray(Selected());
    stray.m_ip1 = "10.77.0.99";
    check->OnNetworkSetDone(stray);
    check->OnNetworkSetFailed();
    hdktest::Pump(100);
    EXPECT_EQ(Current(), PAGE_SETUPETH);
    EXPECT_EQ(Selected().GetIP1(), before);
}

// The check page's loading animation, which plays only while the page is shown.
wxAnimationCtrl* Animation(wxWindow* page)
{
    for (wxWindow* child : page->GetChildren())
        if (auto* animation = dynamic_cast<wxAnimationCtrl*>(child))
            return animation;
    return nullptr;
}

TEST_F(Wizard, LeavingDuringTheNetworkCheckDropsItsAnswer)
{
    wxAnimationCtrl* animation = Animation(m_frame->m_checkNetPage);
    ASSERT_NE(animation, nullptr);
    EXPECT_FALSE(animation->IsPlaying());
    Enter("fresh");
    LoginAsAdmin();
    ASSERT_TRUE(m_lan->SetFault("fresh", "delay", "1.0"));
    Press(m_frame->m_wizTypePage, ID_PAGE_NEXT);
    ASSERT_EQ(Current(), PAGE_CHECKNET);
    EXPECT_TRUE(animation->IsPlaying());
    // The user leaves through the main frame while the device still works.
    Show(PAGE_TOPOLOGY);
    EXPECT_FALSE(animation->IsPlaying());
    const size_t seen = m_warnings.m_seen.size();
    hdktest::Pump(2500);
    for (int tick = 0; tick < 45; ++tick)
        hdktest::Tick(m_frame->m_checkNetPage->GetTimer());
    hdktest::Pump(500);
    EXPECT_EQ(Current(), PAGE_TOPOLOGY);
    EXPECT_EQ(m_warnings.m_seen.size(), seen);
    EXPECT_FALSE(m_frame->m_checkNetPage->IsWaiting());
    EXPECT_EQ(Controller().m_acceptNetworkReply, 0);
}

TEST_F(Wizard, PPPoEPasswordThatCannotBeProtectedIsNotSent)
{
    Enter("fresh");
    LoginAsAdmin();
    // A device on DHCP with DNS servers of its own: loaded with both DNS fields open.
    Selected().m_dhcp = 1;
    Selected().m_dnsAuto = 0;
    Find<wxRadioButton>(m_frame->m_wizTypePage, ID_WIZTYPE_MANUAL)->SetValue(true);
    Press(m_frame->m_wizTypePage, ID_PAGE_NEXT);
    HDKConfigWiz_SetupEth* eth = m_frame->m_setupEthPage;
    EXPECT_TRUE(Find<wxRadioButton>(eth, ID_ETH_DHCP)->GetValue());
    EXPECT_FALSE(Find<wxTextCtrl>(eth, ID_ETH_IP)->IsEnabled());
    EXPECT_TRUE(Find<wxRadioButton>(eth, ID_ETH_DNS_MANUAL)->GetValue());
    EXPECT_TRUE(Find<wxTextCtrl>(eth, ID_ETH_DNS1)->IsEnabled());
    Choose(eth, ID_ETH_DNS_AUTO);
    Press(eth, ID_PAGE_NEXT);
    ASSERT_EQ(Current(), PAGE_SETUPPPPOE);
    // With DHCP the disabled address fields still go into the pending record as they stand.
    EXPECT_EQ(Pending().GetIP1(), wxString(m_lan->Find("fresh")->ip));
    EXPECT_EQ(Pending().m_dhcp, 1);
    EXPECT_EQ(Pending().m_dnsAuto, 1);
    HDKConfigWiz_SetupPPPoE* pppoe = m_frame->m_setupPPPoEPage;

    struct Case
    {
        wxString password;
        wxString key;
        const char* warning;
    } cases[] = {
        // 2048-bit key: RSA-OAEP with SHA-1 takes at most 214 bytes.
        {wxString('p', 215), "",
         "The PPPoE password is too long for the NAS's key. Enter a shorter one, or press Skip."},
        {"short", "not a key",
         "The NAS reports no key to protect the PPPoE password. Press Skip to set up the network "
         "without PPPoE."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.warning);
        if (!c.key.empty())
            Pending().m_key = c.key;
        Find<wxTextCtrl>(pppoe, ID_WIZPPPOE_USER)->SetValue("dsl-user");
        Find<wxTextCtrl>(pppoe, ID_WIZPPPOE_PASSWORD)->SetValue(c.password);
        Find<wxTextCtrl>(pppoe, ID_WIZPPPOE_VERIFY)->SetValue(c.password);
        Press(pppoe, ID_PAGE_NEXT);
        EXPECT_EQ(m_warnings.Last(), c.warning);
        EXPECT_EQ(Current(), PAGE_SETUPPPPOE);
        EXPECT_FALSE(m_frame->m_checkNetPage->IsWaiting());
        EXPECT_EQ(Controller().m_acceptNetworkReply, 0);
        // A refused Next leaves the pending record as it was.
        EXPECT_EQ(Pending().m_pppoeEnable, 0);
        EXPECT_TRUE(Pending().GetPPPoEUser().empty());
    }
    hdktest::Pump(300);
    EXPECT_TRUE(m_lan->Log("fresh", "ConfigNetwork").empty());

    // Skip never turns the device's PPPoE off unasked: where its own PPPoE is on and its key
    // cannot protect the password, Skip asks first. Cancel stays and sends nothing; OK sends
    // the settings with PPPoE off, and the step goes on.
    Pending().m_pppoeEnable = 1;
    Pending().SetPPPoEUser("isp-user");
    Pending().SetPPPoEPassword("isp-pw");
    for (int answer : {ID_QUESTION_CANCEL, ID_QUESTION_OK}) {
        wxString question;
        hdktest::OnNext<HDKPopWinQuestion>([&](HDKPopWinQuestion* popup) {
            question = popup->GetMessage();
            hdktest::Screenshot(popup, "wizard_pppoe_skip_question");
            hdktest::Click(popup->FindWindow(answer));
        });
        Press(pppoe, ID_PAGE_SKIP);
        EXPECT_EQ(question, "The NAS's key cannot protect its PPPoE password. Send the network "
                            "settings with PPPoE turned off?");
        if (answer == ID_QUESTION_CANCEL) {
            hdktest::Pump(300);
            EXPECT_EQ(Current(), PAGE_SETUPPPPOE);
            EXPECT_TRUE(m_lan->Log("fresh", "ConfigNetwork").empty());
            EXPECT_FALSE(m_frame->m_checkNetPage->IsWaiting());
        }
    }
    StopCheckTimer();
    ASSERT_TRUE(hdktest::WaitFor([&] { return !LastConfigNetwork().IsNull(); }, 5000));
    EXPECT_NE(LastConfigNetwork().Item("PPPoE_Enable"), "1");
    EXPECT_EQ(LastConfigNetwork().Item("ERROR"), "WizardNetworkSetting");
    EXPECT_FALSE(LastConfigNetwork()["decrypted"].Has("PPPoE_PW"));
    EXPECT_EQ(Pending().m_pppoeEnable, 1); // the pending settings stay as they were
    EXPECT_TRUE(WaitForPage(PAGE_PASSWD));
}

TEST_F(Wizard, ManualRunsNumberTheirStepsByPath)
{
    // Each Manual path numbers the pages it shows; a wired run after a wireless one numbers
    // them for seven steps again.
    const struct
    {
        HDKPageBase* page;
        const char* wireless;
        const char* wired;
    } steps[] = {
        {m_frame->m_passwdPage, "Change Admin Password (Step 1 of 5)",
         "Change Admin Password (Step 3 of 7)"},
        {m_frame->m_generalPage, "Enter general information (Step 2 of 5)",
         "Enter general information (Step 4 of 7)"},
        {m_frame->m_volumePage, "Choose HDD Configuration (Step 3 of 5)",
         "Choose HDD Configuration (Step 5 of 7)"},
        {m_frame->m_mountPage, "Connect Network Drives (Step 4 of 5)",
         "Connect Network Drives (Step 6 of 7)"},
        {m_frame->m_adduserPage, "Create User Accounts (Step 5 of 5) - optional",
         "Create User Accounts (Step 7 of 7) - optional"},
        {m_frame->m_finalPage, "Manual Configuration Completed", "Manual Configuration Completed"},
    };

    Enter("duo");
    LoginAsAdmin();
    Find<wxRadioButton>(m_frame->m_wizTypePage, ID_WIZTYPE_MANUAL)->SetValue(true);
    Press(m_frame->m_wizTypePage, ID_PAGE_NEXT);
    EXPECT_EQ(Current(), PAGE_PASSWD);
    for (const auto& step : steps)
        EXPECT_EQ(step.page->GetSubtitle(), step.wireless);
    EXPECT_TRUE(m_lan->Log("duo", "ConfigNetwork").empty());
    // The pending copy never says wireless; the route reads the selected record.
    EXPECT_EQ(Pending().m_isWireless, 0);
    Press(m_frame->m_passwdPage, ID_PAGE_BACK);
    EXPECT_EQ(Current(), PAGE_WIZTYPE);

    Enter("fresh");
    LoginAsAdmin();
    Press(m_frame->m_wizTypePage, ID_PAGE_NEXT);
    EXPECT_EQ(Current(), PAGE_SETUPETH);
    for (const auto& step : steps)
        EXPECT_EQ(step.page->GetSubtitle(), step.wired);
}

TEST_F(Wizard, AdminPasswordPage)
{
    Enter("fresh");
    LoginAsAdmin();
    Find<wxRadioButton>(m_frame->m_wizTypePage, ID_WIZTYPE_MANUAL)->SetValue(true);
    Show(PAGE_PASSWD);
    auto fields = Fields(m_frame->m_passwdPage);
    ASSERT_EQ(fields.size(), 2u);

    struct Case
    {
        const char* typed;
        const char* verify;
        bool passes;
        const char* stored;
    } cases[] = {
        {"NewPass1", "newpass1", false, "admin"}, // case counts
        {"NewPass1", "", false, "admin"},
        {"", "", true, "admin"}, // both empty: the login password stays
        {"NewPass1", "NewPass1", true, "NewPass1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + "/" + c.verify);
        Show(PAGE_PASSWD);
        fields[0]->SetValue(c.typed);
        fields[1]->SetValue(c.verify);
        m_frame->m_generalPage->GetHostnameField()->SetValue("Leftover");
        const size_t seen = m_warnings.m_seen.size();
        Press(m_frame->m_passwdPage, ID_PAGE_NEXT);
        if (c.passes) {
            EXPECT_EQ(Current(), PAGE_GENERAL);
            EXPECT_EQ(m_warnings.m_seen.size(), seen);
            // A Manual run's general page starts from the device's own host name.
            EXPECT_EQ(m_frame->m_generalPage->GetHostnameField()->GetValue(),
                      Selected().GetHostname());
        } else {
            ASSERT_EQ(m_warnings.m_seen.size(), seen + 1);
            EXPECT_EQ(m_warnings.Last(),
                      "Password verification failed. Please input the password again or "
                      "leave the fields empty to skip this step.");
            EXPECT_EQ(Current(), PAGE_PASSWD);
            EXPECT_EQ(fields[0]->GetValue(), c.typed); // nothing is cleared
        }
        EXPECT_EQ(Pending().GetNewAdminPassword(), c.stored);
    }
    // Shown again: both fields empty.
    Show(PAGE_PASSWD);
    EXPECT_TRUE(fields[0]->GetValue().empty());
    EXPECT_TRUE(fields[1]->GetValue().empty());
}

TEST_F(Wizard, FirmwarePageNeedsAnExistingFile)
{
    Enter("fresh");
    Show(PAGE_FW);
    HDKConfigWiz_FW* fw = m_frame->m_fwPage;
    auto fields = Fields(fw);
    ASSERT_EQ(fields.size(), 1u);
    const wxString file = wxFileName::CreateTempFileName("hdkfw");
    // A FIFO or a link to a device would hang or feed the upload for ever: no image either.
    ASSERT_EQ(0, mkfifo((file + ".fifo").fn_str(), 0600));
    ASSERT_EQ(0, symlink("/dev/zero", (file + ".zero").fn_str()));
    const struct
    {
        wxString path;
        const char* warning;
    } refused[] = {
        {wxString(), "File does not exist."},
        {file + ".gone", "File does not exist."},
        {file + ".fifo", "The chosen file is not a regular file."},
        {file + ".zero", "The chosen file is not a regular file."},
    };
    for (const auto& c : refused) {
        fields[0]->SetValue(c.path);
        Press(fw, ID_PAGE_NEXT);
        EXPECT_EQ(m_warnings.Last(), c.warning) << c.path;
        EXPECT_EQ(Current(), PAGE_FW);
    }
    wxRemoveFile(file + ".fifo");
    wxRemoveFile(file + ".zero");
    fields[0]->SetValue(file);
    Shot("wizard_fw");
    Press(fw, ID_PAGE_NEXT);
    EXPECT_EQ(Current(), PAGE_PASSWD);
    EXPECT_EQ(fw->GetFirmwarePath(), file);
    Show(PAGE_FW);
    Press(fw, ID_PAGE_BACK);
    EXPECT_EQ(Current(), PAGE_SETUPETH);
    wxRemoveFile(file);
}

TEST_F(Wizard, DefaultVolumeFollowsTheDiskCount)
{
    Enter("fresh");
    LoginAsAdmin();
    struct Case
    {
        int disks;
        const char* disk1Size;
        const char* disk;
        const char* raid;
    } cases[] = {
        {1, "976762584", "disk1", "Individual JBOD"},
        {1, "0", "disk2", "Individual JBOD"}, // the disk sits in the second slot
        {2, "976762584", "disk1 disk2", "RAID1"},
        {0, "0", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.disks);
        Selected().m_hdAmount = c.disks;
        Selected().SetDisk1Size(c.disk1Size);
        Show(PAGE_WIZTYPE);
        if (c.disks == 0)
            Shot("wizard_type_no_disks");
        Press(m_frame->m_wizTypePage, ID_PAGE_NEXT);
        ASSERT_TRUE(WaitForPage(PAGE_PASSWD));
        EXPECT_EQ(Pending().GetVolDevNode(), "/dev/md0");
        EXPECT_EQ(Pending().GetVolDisk(), c.disk);
        EXPECT_EQ(Pending().GetVolRAIDType(), c.raid);
        EXPECT_EQ(Pending().GetVolInterface(), "Internal");
        EXPECT_EQ(Pending().GetVolFSType(), "XFS");
    }
}

TEST_F(Wizard, FirmwareBrowseButtonOpensTheFileDialog)
{
    Enter("fresh");
    Show(PAGE_FW);
    HDKConfigWiz_FW* fw = m_frame->m_fwPage;
    auto fields = Fields(fw);
    ASSERT_EQ(fields.size(), 1u);
    fields[0]->SetValue("kept");

    // The native file dialog cannot be driven from inside, and before it has been on the
    // screen it reports no path: the toolkit's modal hook sees it open and cancels it.
    struct Answer : wxModalDialogHook
    {
        int Enter(wxDialog* dialog) override
        {
            auto* files = dynamic_cast<wxFileDialog*>(dialog);
            if (files == nullptr)
                return wxID_NONE;
            ++opened;
            wildcard = files->GetWildcard();
            return wxID_CANCEL;
        }
        void Exit(wxDialog*) override {}
        int opened = 0;
        wxString wildcard;
    } answer;
    answer.Register();
    Press(fw, ID_FW_BROWSE);
    answer.Unregister();
    EXPECT_EQ(answer.opened, 1);
    // Every file is offered, also one whose name has no dot.
    EXPECT_EQ(answer.wildcard, "*");
    EXPECT_EQ(fields[0]->GetValue(), "kept");
}

// The one model that asks for a firmware file while it is uninitialised.
class WizardOnHDX310 : public Wizard
{
protected:
    std::string Scenario() const override { return "older"; }
};

TEST_F(WizardOnHDX310, NetworkCheckLeadsToTheFirmwarePage)
{
    Enter("hdx310");
    // Discovery marks every device that passes the reachability test online; the firmware
    // page is for one that still reports itself uninitialised.
    Selected().m_status = NAS_UNINITIALIZED;
    LoginAsAdmin();
    Shot("wizard_type_hdx310");
    Press(m_frame->m_wizTypePage, ID_PAGE_NEXT);
    ASSERT_TRUE(WaitForPage(PAGE_FW));
    EXPECT_EQ(m_frame->m_fwPage->GetSubtitle(), "Locate a firmware to install (Step 2 of 7)");

    // Back from the password page: a Default run goes to the type page, a wired Manual run
    // to the firmware page.
    Show(PAGE_PASSWD);
    Press(m_frame->m_passwdPage, ID_PAGE_BACK);
    EXPECT_EQ(Current(), PAGE_WIZTYPE);
    Find<wxRadioButton>(m_frame->m_wizTypePage, ID_WIZTYPE_MANUAL)->SetValue(true);
    Show(PAGE_PASSWD);
    Press(m_frame->m_passwdPage, ID_PAGE_BACK);
    EXPECT_EQ(Current(), PAGE_FW);
}

TEST_F(WizardOnHDX310, ConfirmPageAppliesOnlyWithTheFirmwareFileOfAnUninitialisedHDX310)
{
    Enter("hdx310");
    // The device's progress goes to the older install page, which ends with a message box.
    hdktest::AnswerEvery<wxGenericMessageDialog> installMessages;
    const wxString file = wxFileName::CreateTempFileName("hdkfw");
    const struct
    {
        int status;
        wxString path;
        bool applies;
    } cases[] = {
        {NAS_UNINITIALIZED, "", false},
        {NAS_UNINITIALIZED, file + ".gone", false},
        {NAS_ONLINE, "", true}, // an HDX310 in another state needs no file
        {NAS_UNINITIALIZED, file, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path + " " + std::to_string(c.status));
        Selected().m_status = c.status;
        Fields(m_frame->m_fwPage)[0]->SetValue(c.path);
        Show(PAGE_WIZ_CONFIRM);
        const size_t sent = m_lan->Log("hdx310", "WIZ_Config").size();
        const size_t seen = m_warnings.m_seen.size();
        Press(m_frame->m_confirmPage, ID_PAGE_NEXT);
        if (c.applies) {
            EXPECT_EQ(Current(), PAGE_GOSETUP);
            EXPECT_EQ(m_warnings.m_seen.size(), seen);
            EXPECT_TRUE(hdktest::WaitFor(
                [&] { return m_lan->Log("hdx310", "WIZ_Config").size() > sent; }, 5000));
        } else {
            EXPECT_EQ(m_warnings.Last(), "File does not exist.");
            EXPECT_EQ(Current(), PAGE_WIZ_CONFIRM);
            EXPECT_FALSE(m_frame->m_goSetupPage->GetWait().IsWaiting());
            hdktest::Pump(300);
            EXPECT_EQ(m_lan->Log("hdx310", "WIZ_Config").size(), sent);
        }
        m_frame->m_goSetupPage->GetTimer().Stop();
    }
    wxRemoveFile(file);
}
