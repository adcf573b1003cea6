// The wizard's settings pages, the apply and final pages and the configuration pages, in the
// running program against the simulated LAN.
#include <gtest/gtest.h>

#include <wx/bmpbuttn.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/ffile.h>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "AppFixture.h"
#include "HDKConfigDlg.h"
#include "HDKConfigWiz_Passwd.h"
#include "HDKConfigWiz_Start.h"
#include "HDKConfigWiz_WizType.h"
#include "TimeZoneChoice.h"
#include "WizardDrives.h"
#include "HDKConfigWiz_Adduser.h"
#include "HDKConfigWiz_Confirm.h"
#include "HDKConfigWiz_Final.h"
#include "HDKConfigWiz_General.h"
#include "HDKConfigWiz_GoSetup.h"
#include "HDKConfigWiz_Mount.h"
#include "HDKConfigWiz_Vol.h"
#include "HDKGauge.h"
#include "HDKPPPoEDlg.h"
#include "HDKPageBase.h"
#include "HDKPopWinLogin.h"
#include "HDKPopWinLoginAuth.h"
#include "HDKPopWinWarning.h"
#include "HPTController.h"
#include "HPTGUI.h"
#include "HPTNotebook.h"
#include "FakeDrives.h"
#include "NAS.h"
#include "SharedTables.h"
#include "SimLan.h"
#include "StoredPassword.h"

using namespace hdktest;

namespace {

// Answers the next warning pop-up with OK within ms milliseconds, keeping its message.
void AnswerWarningWithin(wxString* text, int ms)
{
    OnNext<HDKPopWinWarning>(
        [text](HDKPopWinWarning* warning) {
            *text = warning->GetMessage();
            warning->EndModal(0);
        },
        ms);
}

// The default LAN with drive letters kept in memory; a device selected with a fresh pending copy.
class WizardApply : public AppFixture
{
protected:
    void StartWith(const std::string& device)
    {
        Start("default");
        m_device = device;
        ASSERT_NE(SelectDevice(wxString::FromUTF8(m_lan->Find(device)->hostname)), nullptr);
        Controller().SnapshotSelected();
    }

    // The apply step from the confirm page, as its Next starts it.
    void Apply()
    {
        ShowPage(PAGE_WIZ_CONFIRM);
        Press(m_frame->m_confirmPage, ID_PAGE_NEXT);
        ASSERT_EQ(Current(), PAGE_GOSETUP);
    }

    // Logs in on the configuration page with password and presses Next, for a request that
    // cannot be built: the page must stay and the device get nothing. Returns the warning.
    wxString RefusedBeforeSending(HDKConfigDlg* config, const wxString& password)
    {
        OnNext<HDKPopWinLogin>([password](HDKPopWinLogin* login) {
            login->GetPasswordField()->SetValue(password);
            Click(login->GetLoginButton());
        });
        wxString warning;
        AnswerWarningWithin(&warning, 8000);
        Press(config, ID_PAGE_NEXT);
        EXPECT_EQ(Current(), PAGE_CONFIGURATION);
        Pump(300);
        EXPECT_TRUE(m_lan->Log(m_device, "Configuration").empty());
        return warning;
    }

    std::string m_device;
    FakeDrives m_drives;
};

} // namespace

TEST_F(WizardApply, ManualRunFromGeneralPageToFinalPage)
{
    StartWith("fresh");
    Pending().SetNewAdminPassword("n3wAdmin");
    m_app->GetConfig()->Write("/Mount/Username", "admin");
    // Z: holds a local disk and Y: a share of another server: neither is free.
    m_drives->SetLocalDisk("Z:");
    m_drives->SetLetter("Y:", "\\\\10.77.0.99\\other");
    m_lan->SetFault(m_device, "progress_interval", "0.4");

    // General page: the host name rules, then a time zone.
    HDKConfigWiz_General* general = m_frame->m_generalPage;
    ShowPage(PAGE_GENERAL);
    wxTextCtrl* hostname = general->GetHostnameField();
    hostname->SetValue("1store");
    wxString warning;
    AnswerWarning(&warning);
    Press(general, ID_PAGE_NEXT);
    EXPECT_EQ(warning, "The first character of \n hostname must be [A-Z, a-z].");
    EXPECT_EQ(Current(), PAGE_GENERAL);
    hostname->SetValue("Store1");
    general->GetTimeZoneBox()->SetSelection(64);
    Shot("wizard_general");
    Press(general, ID_PAGE_NEXT);
    ASSERT_EQ(Current(), PAGE_VOLUME);
    EXPECT_EQ(Pending().GetHostname(), "Store1");
    EXPECT_EQ(Pending().GetTZCity(), "Kathmandu");

    // Volume page: two disks of 976762584 KB; RAID 1 preset, JBOD chosen.
    HDKConfigWiz_Vol* volume = m_frame->m_volumePage;
    EXPECT_EQ(volume->GetDisk1Text(), "931.51");
    EXPECT_EQ(volume->GetDisk2Text(), "931.51");
    EXPECT_EQ(volume->GetTotalText(), "931.51");
    auto* layout = wxDynamicCast(volume->FindWindow(ID_VOL_TYPE), wxComboBox);
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->GetCount(), 4u);
    EXPECT_EQ(layout->GetSelection(), 3);
    Choose(layout, 1);
    // From the sizes: 1863.0254 GB, where the two rounded slot texts would add up to 1863.02.
    EXPECT_EQ(volume->GetTotalText(), "1863.03");
    Shot("wizard_volume");
    HDKConfigWiz_Mount* mount = m_frame->m_mountPage;
    mount->GetShareBox(4)->SetValue(true); // cleared by the volume page's Next
    Press(volume, ID_PAGE_NEXT);
    ASSERT_EQ(Current(), PAGE_MOUNT);
    EXPECT_EQ(Pending().GetVolRAIDType(), "JBOD");
    EXPECT_EQ(mount->GetSelectedShares(), "");

    // Share page: admin, photo and music.
    for (int k : {0, 2, 3})
        mount->GetShareBox(k)->SetValue(true);
    EXPECT_EQ(mount->GetSelectedShares(), "admin,photo,music");
    Shot("wizard_mount");
    Press(mount, ID_PAGE_NEXT);
    ASSERT_EQ(Current(), PAGE_ADDUSER);

    // Accounts page: a password with a comma is refused; then two accounts.
    HDKConfigWiz_Adduser* adduser = m_frame->m_adduserPage;
    adduser->GetUserName(0)->SetValue("dave");
    adduser->GetPassword(0)->SetValue("pw1");
    Choose(adduser->GetAccountType(0), 1);
    adduser->GetUserName(2)->SetValue("erin");
    adduser->GetPassword(2)->SetValue("a,admin");
    AnswerWarning(&warning);
    Press(adduser, ID_PAGE_NEXT);
    EXPECT_EQ(warning, "Password can't contain a comma, a semicolon or a tab.");
    EXPECT_EQ(Current(), PAGE_ADDUSER);
    EXPECT_TRUE(Pending().GetUsers().empty());
    adduser->GetPassword(2)->SetValue("pw2");
    Shot("wizard_adduser");
    Press(adduser, ID_PAGE_NEXT);
    ASSERT_EQ(Current(), PAGE_WIZ_CONFIRM);

    // Back to the accounts page: the rows come back moved up, the list is empty again.
    Press(m_frame->m_confirmPage, ID_PAGE_BACK);
    ASSERT_EQ(Current(), PAGE_ADDUSER);
    EXPECT_EQ(adduser->GetUserName(1)->GetValue(), "erin");
    EXPECT_EQ(adduser->GetAccountType(0)->GetSelection(), 1);
    EXPECT_EQ(adduser->GetAccountType(1)->GetSelection(), 0);
    EXPECT_TRUE(Pending().GetUsers().empty());
    Press(adduser, ID_PAGE_NEXT);
    ASSERT_EQ(Current(), PAGE_WIZ_CONFIRM);

    HDKConfigWiz_Confirm* confirm = m_frame->m_confirmPage;
    EXPECT_EQ(confirm->GetSummaryValue(0), "Store1");
    EXPECT_EQ(confirm->GetSummaryValue(1), "(GMT+05:45) Kathmandu");
    EXPECT_EQ(confirm->GetSummaryValue(2),
              Pending().GetCurDate() + " " + Pending().GetCurTime().Left(5));
    EXPECT_EQ(confirm->GetSummaryValue(3), Pending().m_dhcp ? "DHCP" : "Static IP");
    EXPECT_EQ(confirm->GetSummaryValue(4), "JBOD");
    EXPECT_EQ(confirm->GetSummaryValue(5), "admin,photo,music");
    EXPECT_EQ(confirm->GetSummaryValue(6), "2");
    EXPECT_FALSE(confirm->ShowsFirmwareLine());
    Shot("wizard_confirm");

    // Apply: the progress stages as the device reports them, a screenshot mid-way.
    HDKConfigWiz_GoSetup* apply = m_frame->m_goSetupPage;
    Press(confirm, ID_PAGE_NEXT);
    ASSERT_EQ(Current(), PAGE_GOSETUP);
    EXPECT_TRUE(apply->IsApplying());
    std::vector<wxString> stages;
    bool midway = false;
    ASSERT_TRUE(WaitFor(
        [&] {
            const wxString text = apply->GetStatusText();
            if (!text.empty() && (stages.empty() || stages.back() != text))
                stages.push_back(text);
            if (!midway && stages.size() == 3) {
                midway = true;
                Shot("wizard_gosetup_midway");
            }
            return Current() == PAGE_FINAL;
        },
        20000));
    const std::vector<wxString> expected = {"Changing the password of admin...",
                                            "Setting the hostname...",
                                            "Setting time zone...",
                                            "Setting date/time...",
                                            "Creating volume...",
                                            "Adding users..."};
    EXPECT_EQ(stages, expected);
    EXPECT_EQ(apply->GetGauge()->GetValue(), 100);
    EXPECT_FALSE(apply->IsApplying());
    Shot("wizard_final");

    // One request, item by item.
    const std::vector<SimJson> requests = m_lan->Log(m_device, "WIZ_Config");
    ASSERT_EQ(requests.size(), 1u);
    const SimJson& request = requests[0];
    EXPECT_EQ(request["block"]["hostname"].Str(), "Store1");
    EXPECT_EQ(request.Item("ADMIN_PW"), "n3wAdmin");
    EXPECT_EQ(request.Item("TZCITY"), "Kathmandu");
    EXPECT_EQ(request.Item("CURDATE"), Pending().GetCurDate().ToStdString());
    EXPECT_EQ(request.Item("CURTIME"), Pending().GetCurTime().ToStdString());
    EXPECT_EQ(request.Item("DEVNODE"), "/dev/md0");
    EXPECT_EQ(request.Item("DISK"), "disk1 disk2");
    EXPECT_EQ(request.Item("INTERFACE"), "Internal");
    EXPECT_EQ(request.Item("FSTYPE"), "XFS");
    EXPECT_EQ(request.Item("RAIDTYPE"), "JBOD");
    EXPECT_EQ(request.Item("AddedUsers"), "dave,pw1,admin;erin,pw2,user;");

    // The device is set up; the password is kept for share mapping; the shares are mapped
    // from the first free letter down.
    const SimJson state = m_lan->State(m_device);
    EXPECT_EQ(state["status"].Str(), "1");
    EXPECT_EQ(state["accounts"]["dave"]["admin"].Str(), "true");
    EXPECT_EQ(m_app->GetConfig()->Read("/Mount/Password", ""), EncodeStoredPassword("n3wAdmin"));
    const wxString device = "\\\\" + Selected().GetIP1() + "\\";
    const auto& letters = m_drives->Letters();
    ASSERT_EQ(letters.count("X:"), 1u);
    EXPECT_EQ(letters.at("X:").remoteName, device + "admin");
    EXPECT_EQ(letters.at("W:").remoteName, device + "photo");
    EXPECT_EQ(letters.at("V:").remoteName, device + "music");
    EXPECT_EQ(letters.at("X:").user, "admin");
    EXPECT_EQ(letters.at("X:").password, "n3wAdmin");
    EXPECT_EQ(letters.at("Y:").remoteName, "\\\\10.77.0.99\\other");
    EXPECT_EQ(letters.count("Z:"), 0u);

    // Finish asks the device again and shows the device page.
    const size_t queries = m_lan->Log(m_device, "GetConfig").size();
    Press(m_frame->m_finalPage, ID_FINAL_FINISH);
    EXPECT_EQ(Current(), PAGE_MAIN);
    EXPECT_TRUE(WaitFor([&] { return m_lan->Log(m_device, "GetConfig").size() > queries; }, 5000));
}

TEST_F(WizardApply, DefaultSetupFromTheDevicePageToTheFinalPage)
{
    StartWith("fresh");

    // Login, the Default type, the network step, a new admin password.
    ASSERT_TRUE(EnterWizardAsAdmin(m_device));
    Press(m_frame->m_wizTypePage, ID_PAGE_NEXT);
    ASSERT_TRUE(WaitForPage(PAGE_PASSWD, 10000));
    TypeNewAdminPassword("n3wAdmin");
    ASSERT_EQ(Current(), PAGE_ADDUSER);
    EXPECT_EQ(m_frame->m_adduserPage->GetSubtitle(), "Create User Accounts - optional");

    // One account, then the summary of the defaults.
    HDKConfigWiz_Adduser* adduser = m_frame->m_adduserPage;
    adduser->GetUserName(0)->SetValue("frank");
    adduser->GetPassword(0)->SetValue("pw9");
    Press(adduser, ID_PAGE_NEXT);
    ASSERT_EQ(Current(), PAGE_WIZ_CONFIRM);
    const int zone = TimeZoneIndexForOffset(LocalUTCOffset(std::time(nullptr)));
    HDKConfigWiz_Confirm* confirm = m_frame->m_confirmPage;
    EXPECT_EQ(confirm->GetSummaryValue(0), "NAS-460");
    EXPECT_EQ(confirm->GetSummaryValue(1), TimeZoneEntryText(zone));
    EXPECT_EQ(confirm->GetSummaryValue(3), "DHCP");
    EXPECT_EQ(confirm->GetSummaryValue(4), "RAID1");
    EXPECT_EQ(confirm->GetSummaryValue(6), "1");

    Press(confirm, ID_PAGE_NEXT);
    ASSERT_TRUE(WaitForPage(PAGE_FINAL, 20000));
    EXPECT_EQ(m_frame->m_finalPage->GetSubtitle(), "Default Configuration Completed");
    Shot("wizard_final_default");

    const std::vector<SimJson> requests = m_lan->Log(m_device, "WIZ_Config");
    ASSERT_EQ(requests.size(), 1u);
    const SimJson& request = requests[0];
    EXPECT_EQ(request["block"]["hostname"].Str(), "NAS-460");
    EXPECT_EQ(request["block"]["dhcp"].Int(), 1);
    EXPECT_EQ(request.Item("ADMIN_PW"), "n3wAdmin");
    EXPECT_EQ(request.Item("TZCITY"), std::string(g_TimeZones[zone].city.utf8_str()));
    EXPECT_EQ(request.Item("TZDATA"), std::string(g_TimeZones[zone].tzName.utf8_str()));
    EXPECT_EQ(request.Item("DISK"), "disk1 disk2");
    EXPECT_EQ(request.Item("RAIDTYPE"), "RAID1");
    EXPECT_EQ(request.Item("AddedUsers"), "frank,pw9,user;");
    EXPECT_TRUE(m_drives->Letters().empty()); // no share box was checked

    // Finish: the device page, and the device reports itself set up.
    Press(m_frame->m_finalPage, ID_FINAL_FINISH);
    EXPECT_EQ(Current(), PAGE_MAIN);
    EXPECT_TRUE(WaitFor([&] { return Selected().m_status == NAS_ONLINE; }, 5000));
    EXPECT_EQ(m_lan->State(m_device)["accounts"]["admin"]["password"].Str(), "n3wAdmin");
}

TEST_F(WizardApply, DeviceFailuresEndOnTheFinalPageWithoutMappingOrPassword)
{
    StartWith("fresh");
    m_app->GetConfig()->Write("/Mount/Username", "admin");
    m_frame->m_mountPage->GetShareBox(1)->SetValue(true);
    struct Case
    {
        const char* code;
        const char* message;
    } cases[] = {
        {"1", "Failed to create a volume."},
        {"2", "Failed to add a user."},
        {"3", "Failed to delete a volume."},
        {"9", "The NAS reported an unknown result (9)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        m_lan->SetFault(m_device, "wiz_code", c.code);
        m_lan->SetFault(m_device, "progress_interval", "0.05");
        wxString warning;
        AnswerWarningWithin(&warning, 15000);
        Apply();
        EXPECT_TRUE(WaitForPage(PAGE_FINAL, 15000));
        EXPECT_EQ(warning, c.message);
        EXPECT_FALSE(m_frame->m_goSetupPage->GetWait().IsWaiting());
        EXPECT_TRUE(m_drives->Letters().empty());
        EXPECT_FALSE(m_app->GetConfig()->HasEntry("/Mount/Password"));
        // No congratulations after a failure.
        EXPECT_EQ(m_frame->m_finalPage->GetSubtitle(), "Configuration Not Completed");
        EXPECT_EQ(m_frame->m_finalPage->GetDescription(),
                  "The NAS did not apply all of the settings. Press Finish to return to the "
                  "device page, check the NAS and run the wizard again.");
    }
    Shot("wizard_final_failed");

    // A request that cannot be built (a TAB in a value) is not waited for.
    const size_t sent = m_lan->Log(m_device, "WIZ_Config").size();
    Pending().SetNewAdminPassword("tab\there");
    ShowPage(PAGE_WIZ_CONFIRM);
    wxString warning;
    AnswerWarning(&warning);
    Press(m_frame->m_confirmPage, ID_PAGE_NEXT);
    EXPECT_EQ(warning, "The settings could not be sent. Please check the entries.");
    EXPECT_EQ(Current(), PAGE_WIZ_CONFIRM);
    EXPECT_FALSE(m_frame->m_goSetupPage->GetWait().IsWaiting());
    Pump(300);
    EXPECT_EQ(m_lan->Log(m_device, "WIZ_Config").size(), sent);

    // A run that succeeds after them gets the success texts back.
    Pending().SetNewAdminPassword("admin");
    m_lan->ClearFaults(m_device);
    m_lan->SetFault(m_device, "progress_interval", "0.05");
    Apply();
    ASSERT_TRUE(WaitForPage(PAGE_FINAL, 15000));
    EXPECT_EQ(m_frame->m_finalPage->GetSubtitle(), "Manual Configuration Completed");
    EXPECT_EQ(m_frame->m_finalPage->GetDescription(),
              "Congratulations! The NAS has initialized successfully.");

    // The open-shares button runs the device page's action (its share login first) and the
    // final page stays.
    int logins = 0;
    OnNext<HDKPopWinLoginAuth>([&logins](HDKPopWinLoginAuth* login) {
        ++logins;
        Click(login->GetCancelButton());
    });
    Press(m_frame->m_finalPage, ID_FINAL_OPEN_SHARES);
    Pump(300);
    EXPECT_EQ(logins, 1);
    EXPECT_EQ(Current(), PAGE_FINAL);
}

TEST_F(WizardApply, SilentDeviceTimesOutAfter120TicksWithoutProgress)
{
    StartWith("fresh");
    HDKConfigWiz_GoSetup* apply = m_frame->m_goSetupPage;

    // Progress restarts the count: 110 silent ticks, then the device's first stage (the page's
    // own timer may add a real tick meanwhile).
    m_lan->SetFault(m_device, "progress_interval", "1.0");
    Apply();
    for (int i = 0; i < 110; ++i)
        Tick(apply->GetTimer());
    EXPECT_EQ(apply->GetWait().GetCount(), 110);
    ASSERT_TRUE(WaitFor([&] { return !apply->GetStatusText().empty(); }, 5000));
    EXPECT_LE(apply->GetWait().GetCount(), 1);
    EXPECT_EQ(Current(), PAGE_GOSETUP);
    ASSERT_TRUE(WaitForPage(PAGE_FINAL, 20000));

    // A device that never answers: the 121st silent tick reports it, and the page stays.
    m_lan->SetFault(m_device, "no_reply", "[\"WIZ_Config\"]");
    Apply();
    for (int i = 0; i < 120; ++i)
        Tick(apply->GetTimer());
    EXPECT_TRUE(apply->GetWait().IsWaiting());
    wxString warning;
    AnswerWarning(&warning);
    Tick(apply->GetTimer());
    EXPECT_EQ(warning, "The NAS is not responding. Please check on it.");
    EXPECT_FALSE(apply->GetWait().IsWaiting());
    EXPECT_EQ(Current(), PAGE_GOSETUP);
    EXPECT_TRUE(apply->IsApplying());
}

// Counts the login pop-ups that open while it lives and cancels each, so a step that must
// ask for no login can say so without a watcher that outlives it.
class LoginCounter : public wxTimer
{
public:
    LoginCounter() { Start(20); }
    void Notify() override
    {
        for (wxWindow* top : wxTopLevelWindows) {
            auto* login = dynamic_cast<HDKPopWinLogin*>(top);
            if (login && login != m_last && login->IsModal() && login->IsShown()) {
                m_last = login;
                ++m_count;
                wxTheApp->CallAfter([login] { login->EndModal(0); });
            }
        }
    }
    int m_count = 0;

private:
    const HDKPopWinLogin* m_last = nullptr;
};

TEST_F(WizardApply, ConfigurationPageSetsStaticAddressAndPPPoE)
{
    StartWith("office");
    HDKConfigDlg* config = m_frame->m_configDlg;
    config->LoadFromDevice();
    ShowPage(PAGE_CONFIGURATION);
    auto* dhcp = wxDynamicCast(config->FindWindow(ID_CONFIG_DHCP), wxRadioButton);
    auto* dnsManual = wxDynamicCast(config->FindWindow(ID_CONFIG_DNS_MANUAL), wxRadioButton);
    auto* ip = wxDynamicCast(config->FindWindow(ID_CONFIG_IP), wxTextCtrl);
    ASSERT_TRUE(dhcp && dnsManual && ip);
    EXPECT_EQ(dhcp->GetValue(), Selected().m_dhcp != 0);
    Shot("configuration_loaded");

    Choose(wxDynamicCast(config->FindWindow(ID_CONFIG_STATIC), wxRadioButton));
    EXPECT_TRUE(dnsManual->GetValue());
    EXPECT_TRUE(ip->IsEnabled());
    ip->SetValue("10.77.0.60");
    wxDynamicCast(config->FindWindow(ID_CONFIG_MASK), wxTextCtrl)->SetValue("255.255.255.0");
    wxDynamicCast(config->FindWindow(ID_CONFIG_GATEWAY), wxTextCtrl)->SetValue("10.77.1.1");
    wxDynamicCast(config->FindWindow(ID_CONFIG_DNS1), wxTextCtrl)->SetValue("10.77.0.1");
    wxString warning;
    AnswerWarning(&warning);
    Press(config, ID_PAGE_NEXT);
    EXPECT_EQ(warning, "Incorrect Gateway setting.");
    wxDynamicCast(config->FindWindow(ID_CONFIG_GATEWAY), wxTextCtrl)->SetValue("10.77.0.1");

    // PPPoE page: the device has none; turn it on.
    Press(config, ID_CONFIG_PPPOE);
    ASSERT_EQ(Current(), PAGE_PPPOE);
    HDKPPPoEDlg* pppoe = m_frame->m_pppoeDlg;
    EXPECT_EQ(pppoe->GetStatusText(), "Disable");
    wxDynamicCast(pppoe->FindWindow(ID_PPPOE_ENABLE), wxCheckBox)->SetValue(true);
    wxDynamicCast(pppoe->FindWindow(ID_PPPOE_USER), wxTextCtrl)->SetValue("dsl-user");
    wxDynamicCast(pppoe->FindWindow(ID_PPPOE_PASSWORD), wxTextCtrl)->SetValue("dsl-pw");
    Shot("pppoe_page");
    Press(pppoe, ID_PPPOE_OK);
    ASSERT_EQ(Current(), PAGE_CONFIGURATION);
    EXPECT_EQ(ip->GetValue(), "10.77.0.60"); // kept while visiting the PPPoE page

    // A host name the rules refuse asks for no login; a cancelled login sends nothing and
    // stores nothing; a password too long for the device's key is never sent unprotected.
    wxTextCtrl* hostname = Fields(config)[0];
    const wxString typedName = hostname->GetValue();
    {
        LoginCounter refused;
        hostname->SetValue("Office-NAS-12345"); // 16 characters
        AnswerWarning(&warning);
        Press(config, ID_PAGE_NEXT);
        EXPECT_EQ(warning, "The hostname can't be more than 15 characters.");
        EXPECT_EQ(refused.m_count, 0);
    }
    hostname->SetValue(typedName);
    int logins = 0;
    OnNext<HDKPopWinLogin>([&logins](HDKPopWinLogin* login) {
        ++logins;
        Click(login->GetCancelButton());
    });
    Press(config, ID_PAGE_NEXT);
    EXPECT_EQ(logins, 1);
    EXPECT_EQ(Current(), PAGE_CONFIGURATION);
    EXPECT_EQ(Pending().GetIP1(), Selected().GetIP1()); // nothing stored
    EXPECT_EQ(RefusedBeforeSending(config, wxString('p', 100)),
              "The admin password is too long for the NAS's key. Set a shorter one on the NAS's "
              "web administration page.");

    // A wrong admin password: the device refuses and keeps its settings, and the user is told;
    // the device page shows the device as it is.
    OnNext<HDKPopWinLogin>([](HDKPopWinLogin* login) {
        EXPECT_EQ(login->GetUserField()->GetValue(), "admin");
        EXPECT_FALSE(login->GetUserField()->IsEnabled());
        login->GetPasswordField()->SetValue("wrong");
        Click(login->GetLoginButton());
    });
    warning.clear();
    AnswerWarningWithin(&warning, 8000);
    Press(config, ID_PAGE_NEXT);
    EXPECT_EQ(Current(), PAGE_MAIN);
    SimJson refused = m_lan->WaitFor(m_device, "Configuration", 5.0);
    ASSERT_FALSE(refused.IsNull());
    EXPECT_EQ(refused["decrypted"]["PASS"].Str(), "wrong");
    ASSERT_TRUE(WaitFor([&] { return !warning.empty(); }, 5000));
    EXPECT_EQ(warning, "The NAS refused the new settings: nothing was changed. The admin password "
                       "may be wrong; please try again.");
    EXPECT_TRUE(WaitFor([&] { return Selected().m_status == NAS_ONLINE; }, 5000));
    EXPECT_NE(Selected().GetIP1(), "10.77.0.60");
    EXPECT_NE(m_lan->State(m_device)["ports"][size_t(0)]["ip"].Str(), "10.77.0.60");

    // The right one: a static address and PPPoE on the device.
    ShowPage(PAGE_CONFIGURATION);
    OnNext<HDKPopWinLogin>([](HDKPopWinLogin* login) {
        login->GetPasswordField()->SetValue("secret");
        Click(login->GetLoginButton());
    });
    Press(config, ID_PAGE_NEXT);
    EXPECT_EQ(Current(), PAGE_MAIN);
    ASSERT_TRUE(WaitFor([&] { return m_lan->Log(m_device, "Configuration").size() == 2; }, 5000));
    Pump(500);
    const SimJson state = m_lan->State(m_device);
    EXPECT_EQ(state["ports"][size_t(0)]["ip"].Str(), "10.77.0.60");
    EXPECT_EQ(state["pppoe"]["enable"].Str(), "1");
    EXPECT_EQ(state["pppoe"]["user"].Str(), "dsl-user");
    EXPECT_EQ(state["pppoe"]["password"].Str(), "dsl-pw");

    // The program follows it there: the device page shows the new address, online, and the
    // address is saved for the importer.
    ASSERT_TRUE(WaitFor(
        [&] { return Selected().GetWebHost() == "10.77.0.60" && Selected().m_status == NAS_ONLINE; },
        10000));
    EXPECT_TRUE(WaitFor(
        [&] { return m_app->GetConfig()->Read("/xFerry/IP", "") == "10.77.0.60"; }, 5000));
    EXPECT_TRUE(Controller().SelectedRivals().empty());
    Shot("configuration_followed");

    // A later login reaches it at its new address.
    const SimJson login = WebLoginAsAdmin(m_device, "secret");
    ASSERT_FALSE(login.IsNull());
    EXPECT_TRUE(login["ok"].Truthy());
    EXPECT_EQ(login["headers"]["Host"].Str(), "10.77.0.60");
}

TEST_F(WizardApply, ConfigurationPageOnADeviceWithoutAKeySaysWhatToDo)
{
    StartWith("old330");
    HDKConfigDlg* config = m_frame->m_configDlg;
    config->LoadFromDevice();
    ShowPage(PAGE_CONFIGURATION);
    Choose(wxDynamicCast(config->FindWindow(ID_CONFIG_DHCP), wxRadioButton));
    Choose(wxDynamicCast(config->FindWindow(ID_CONFIG_DNS_AUTO), wxRadioButton));
    EXPECT_EQ(RefusedBeforeSending(config, "admin"),
              "This NAS reports no key to protect the admin password. Change its settings on its "
              "web administration page instead.");
}

TEST(WizardDrives, SharesTakeFreeLettersFromZDown)
{
    FakeDrives drives;
    // Taken: a local disk, a live mapping and one only remembered; every letter below D:
    // too, so the third share finds none and the fourth is not tried.
    drives->SetLocalDisk("Z:");
    drives->SetLetter("Y:", "\\\\10.0.0.9\\x");
    drives->SetLetter("X:", "\\\\10.0.0.9\\y", false);
    for (char letter = 'E'; letter <= 'U'; ++letter)
        drives->SetLocalDisk(wxString(letter) + ":");
    for (char letter = 'A'; letter <= 'C'; ++letter)
        drives->SetLetter(wxString(letter) + ":", "\\\\10.0.0.9\\z");
    const char* shares[] = {"admin", "public", "photo", "music"};
    drives->ClearCalls();
    MapSharesFromZ("10.0.0.5", wxArrayString(4, shares), "admin", "pw");
    const auto& letters = drives->Letters();
    EXPECT_EQ(letters.at("W:").remoteName, "\\\\10.0.0.5\\admin");
    EXPECT_EQ(letters.at("V:").remoteName, "\\\\10.0.0.5\\public");
    EXPECT_EQ(letters.at("D:").remoteName, "\\\\10.0.0.5\\photo");
    for (const auto& letter : letters)
        EXPECT_EQ(wxString(letter.second.remoteName).Find("music"), wxNOT_FOUND) << letter.first;
    EXPECT_EQ(letters.at("X:").remoteName, "\\\\10.0.0.9\\y");
}

TEST_F(WizardApply, TranslatedShareWordsAreShownButTheDevicesNamesAreMapped)
{
    StartWith("fresh");
    // A catalog that translates two of the share words.
    const wxString dir = ArtifactDir() + "/share-catalog";
    wxFileName::Mkdir(dir + "/en", 0755, wxPATH_MKDIR_FULL);
    wxFFile(dir + "/words.po", "w")
        .Write("msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
               "msgid \"admin\"\nmsgstr \"Verwaltung\"\n\nmsgid \"photo\"\nmsgstr \"Fotos\"\n");
    ASSERT_EQ(
        std::system(("msgfmt -o '" + dir + "/en/SHAREWORDS.mo' '" + dir + "/words.po'").utf8_str()),
        0);
    wxLocale::AddCatalogLookupPathPrefix(dir);
    ASSERT_TRUE(m_app->m_locale.AddCatalog("SHAREWORDS", wxLANGUAGE_GERMAN, wxString()));

    auto* mount = ShowPage<HDKConfigWiz_Mount>(PAGE_MOUNT);
    for (int k : {0, 2})
        mount->GetShareBox(k)->SetValue(true);
    EXPECT_EQ(mount->GetSelectedShares(), "Verwaltung,Fotos");
    Shot("wizard_mount_translated");

    Pending().SetNewAdminPassword("pw");
    m_frame->m_goSetupPage->MapDrives();
    const wxString device = "\\\\" + Selected().GetIP1() + "\\";
    EXPECT_EQ(m_drives->Letters().at("Z:").remoteName, device + "admin");
    EXPECT_EQ(m_drives->Letters().at("Y:").remoteName, device + "photo");
}

// A second host answers as the device: the wizard's login, the configuration page and the
// apply step send it nothing, and say why.
TEST_F(WizardApply, NothingIsSentToADeviceThatTwoHostsAnswerAs)
{
    StartWith("office");
    AnswerAs(m_device, "10.77.0.99");
    ASSERT_EQ(Controller().SelectedRivals().size(), 2u);
    AnswerEvery<HDKPopWinWarning> warnings;
    int logins = 0;
    // Shows the page, fills it as a user would, and presses its Next.
    const auto refused = [&](wxWindow* page, int pageId, std::function<void()> fill) {
        // A login pop-up would be the check come too late: it is counted and cancelled.
        new ModalOfType<HDKPopWinLogin>(
            [&logins](HDKPopWinLogin* login) {
                ++logins;
                Click(login->GetCancelButton());
            },
            3000, false);
        const size_t seen = warnings.m_seen.size();
        ShowPage(pageId);
        fill();
        Press(page, ID_PAGE_NEXT);
        ASSERT_TRUE(WaitFor([&] { return warnings.m_seen.size() == seen + 1; }, 5000)) << pageId;
        EXPECT_TRUE(warnings.Last().StartsWith("More than one host answers as this NAS ("))
            << warnings.Last();
        Pump(200);
        EXPECT_EQ(Current(), pageId);
    };

    refused(m_frame->m_startPage, PAGE_START, [this] {
        Fields(m_frame->m_startPage)[0]->SetValue("admin");
        Fields(m_frame->m_startPage)[1]->SetValue("secret");
    });
    refused(m_frame->m_configDlg, PAGE_CONFIGURATION,
            [this] { m_frame->m_configDlg->LoadFromDevice(); });
    refused(m_frame->m_confirmPage, PAGE_WIZ_CONFIRM, [] {});
    Pump(3000); // the login pop-up's watch ends
    EXPECT_EQ(logins, 0);
    for (const char* kind : {"Auth", "Configuration", "ConfigNetwork", "WIZ_Config"})
        EXPECT_TRUE(m_lan->Log(m_device, kind).empty()) << kind;
}
