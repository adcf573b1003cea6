// The device page's buttons against the simulated LAN: the login each one offers, the keys
// it writes, and what leaves the program (the browser address, the file manager's
// arguments, the drive connections).
#include <gtest/gtest.h>

#include <wx/bmpbuttn.h>
#include <wx/checkbox.h>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "AppFixture.h"
#include "BrowserHandOver.h"
#include "HDKMainDlg.h"
#include "HDKMountNetDrive.h"
#include "HDKPopWinInfo.h"
#include "HDKPopWinLogin.h"
#include "HDKPopWinLoginAuth.h"
#include "HDKTopologyDlg.h"
#include "FakeDrives.h"
#include "ShareQueryDlg.h"
#include "StoredPassword.h"

using namespace hdktest;

namespace {

// Every log line, to check that no secret reaches it.
class LogRecorder : public wxLog
{
public:
    wxString text;

protected:
    void DoLogTextAtLevel(wxLogLevel, const wxString& msg) override { text += msg + "\n"; }
};

// Fills a login pop-up and presses its login button.
template <class Popup>
void LogInWith(const wxString& user, const wxString& password, wxString* offeredUser = nullptr)
{
    OnNext<Popup>([=](Popup* popup) {
        if (offeredUser)
            *offeredUser = popup->GetUserField()->GetValue();
        popup->GetUserField()->SetValue(user);
        popup->GetPasswordField()->SetValue(password);
        Click(popup->GetLoginButton());
    });
}

class DeviceButtons : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        m_browser = HDKMainDlg::s_openBrowser;
        BrowserHandOver::s_keepSeconds = 1;
        HDKMainDlg::s_openBrowser = [this](const wxString& url) {
            m_urls.push_back(url);
            return true;
        };
        // A file manager that writes down its arguments.
        m_bin = std::string(wxGetHomeDir().utf8_str()) + "/fakebin";
        m_opened = m_bin + "/opened";
        std::remove(m_opened.c_str()); // an earlier test in this process may have left it
        std::system(("mkdir -p '" + m_bin + "'").c_str());
        std::ofstream(m_bin + "/xdg-open")
            << "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\" >> '" << m_opened << "'; done\n";
        std::system(("chmod 755 '" + m_bin + "/xdg-open'").c_str());
        m_path = wxGetenv("PATH");
        wxSetEnv("PATH", wxString::FromUTF8(m_bin) + ":" + m_path);
    }

    // Starts the program, then records its log (start-up puts its own log target in place).
    void StartRecording(const std::string& scenario, const wxString& config = "")
    {
        Start(scenario, config);
        m_log = new LogRecorder;
        delete wxLog::SetActiveTarget(m_log);
    }

    void TearDown() override
    {
        delete wxLog::SetActiveTarget(new wxLogStderr);
        wxSetEnv("PATH", m_path);
        HDKMainDlg::s_openBrowser = m_browser;
        BrowserHandOver::s_keepSeconds = 60;
        AppFixture::TearDown();
    }

    HDKMainDlg* DevicePage(const wxString& host)
    {
        m_rec = SelectDevice(host);
        return m_rec ? ShowPage<HDKMainDlg>(PAGE_MAIN) : nullptr;
    }

    // What the fake file manager was given, one argument a line.
    std::vector<std::string> Opened()
    {
        std::vector<std::string> lines;
        std::ifstream in(m_opened);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    wxString Key(const wxString& key) { return m_app->GetConfig()->Read(key, "<none>"); }

    std::function<bool(const wxString&)> m_browser;
    std::vector<wxString> m_urls;
    std::string m_bin, m_opened;
    wxString m_path;
    FakeDrives m_drives;
    LogRecorder* m_log = nullptr;
    NAS* m_rec = nullptr;
};

TEST_F(DeviceButtons, WebButtonsLogInAndHandTheTokenToTheBrowser)
{
    StartRecording("default");
    HDKMainDlg* page = DevicePage("OfficeNAS");
    ASSERT_NE(page, nullptr);

    OnNext<HDKPopWinLogin>([](HDKPopWinLogin* popup) {
        popup->GetUserField()->SetValue("bob");
        popup->GetPasswordField()->SetValue("b&b =+x");
        Screenshot(popup, "device_media_login");
        Click(popup->GetLoginButton());
    });
    Click(page->GetMediaButton());
    ASSERT_TRUE(WaitFor([&] { return !m_urls.empty(); }, 20000));
    const wxString token = m_rec->GetAuthToken();
    ASSERT_FALSE(token.empty());
    // The browser is given a private page that forwards to the hand-over address: the
    // token is in no program's arguments.
    EXPECT_TRUE(m_urls[0].StartsWith("file://")) << m_urls[0];
    EXPECT_FALSE(m_urls[0].Contains(token));
    const std::string handOver(wxFileName::URLToFileName(m_urls[0]).GetFullPath().fn_str());
    struct stat st;
    ASSERT_EQ(0, lstat(handOver.c_str(), &st));
    EXPECT_EQ(static_cast<mode_t>(S_IFREG | 0600), st.st_mode);
    std::ifstream in(handOver);
    const std::string html((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const wxString url = m_rec->GetURL() +
                         "/qrt,/yvl0hl3x9/biystcnk_jxwr/dmmWexpyd?cookie=authtok%3D" + token +
                         "%3Bpath%3D%2F&#38;location=%2Fmediadeck%2C%2F";
    EXPECT_NE(std::string::npos, html.find("url=" + url.utf8_string() + "\"")) << html;
    // Removed soon after (the test keeps it one second).
    EXPECT_TRUE(WaitFor([&] { return access(handOver.c_str(), F_OK) != 0; }, 5000));
    EXPECT_EQ(Key("/Web/Username"), "bob");
    EXPECT_EQ(Key("/Web/Password"), EncodeStoredPassword("b&b =+x"));
    EXPECT_TRUE(m_log->text.Contains("web: username=(bob)"));
    Pump(100); // the page takes clicks again once the events queued meanwhile are handled

    // A refused login: no token, the start page, and the keys written all the same.
    LogInWith<HDKPopWinLogin>("bob", "wrong");
    Click(page->GetManageButton());
    ASSERT_TRUE(WaitFor([&] { return m_urls.size() == 2; }, 20000));
    EXPECT_EQ(m_urls[1], m_rec->GetURL() + "/");
    EXPECT_TRUE(m_rec->GetAuthToken().empty());
    EXPECT_EQ(Key("/Web/Password"), EncodeStoredPassword("wrong"));

    // Cancelled: nothing written, nothing opened; a second click while the login is under
    // way starts no second login.
    Pump(100);
    OnNext<HDKPopWinLogin>([page](HDKPopWinLogin* popup) {
        Click(page->GetMediaButton());
        Click(page->GetManageButton());
        Click(popup->GetCancelButton());
    });
    Click(page->GetMediaButton());
    Pump(300);
    EXPECT_EQ(m_urls.size(), 2u);
    EXPECT_EQ(Key("/Web/Password"), EncodeStoredPassword("wrong"));

    // Neither the password, its stored form nor the token reaches the log.
    for (const wxString& secret : {wxString("b&b =+x"), EncodeStoredPassword("b&b =+x"), token})
        EXPECT_FALSE(m_log->text.Contains(secret)) << secret;
    EXPECT_TRUE(m_log->text.Contains("cookie=*"));
}

// A two-port device whose web host is its second address: the web login goes to the first
// address, the browser to the device's URL, which names the second.
TEST_F(DeviceButtons, TwoPortDeviceLogsInOnItsFirstAddress)
{
    StartRecording("default");
    HDKMainDlg* page = DevicePage("DuoWireless");
    ASSERT_NE(page, nullptr);
    ASSERT_NE(m_rec->GetWebHost(), m_rec->GetIP1());
    LogInWith<HDKPopWinLogin>("admin", "duoadmin");
    Click(page->GetManageButton());
    ASSERT_TRUE(WaitFor([&] { return !m_urls.empty(); }, 20000));
    const auto logins = m_lan->Log("duo", "weblogin");
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_TRUE(logins[0]["ok"].Truthy());
    EXPECT_EQ(logins[0]["headers"]["Host"].Str(), m_rec->GetIP1().utf8_string());
    EXPECT_TRUE(m_rec->GetURL().Contains(m_rec->GetWebHost())) << m_rec->GetURL();
    std::ifstream in(wxFileName::URLToFileName(m_urls[0]).GetFullPath().fn_str());
    const std::string html((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(html.find("url=" + m_rec->GetURL().utf8_string() + "/qrt,"), std::string::npos)
        << html;
}

TEST_F(DeviceButtons, OlderModelsOpenTheirAddressesWithoutALogin)
{
    StartRecording("default");
    HDKMainDlg* page = DevicePage("HDX330");
    ASSERT_NE(page, nullptr);
    Click(page->GetManageButton());
    ASSERT_EQ(m_urls.size(), 1u);
    EXPECT_EQ(m_urls[0], m_rec->GetURL());

    // The drive button asks for a share and opens it in the file manager.
    OnNext<ShareQueryDlg>([](ShareQueryDlg* prompt) {
        for (wxWindow* child : prompt->GetChildren())
            if (auto* field = dynamic_cast<wxTextCtrl*>(child))
                field->SetValue("public");
        Click(prompt->FindWindow(ID_SHARE_OK));
    });
    Click(page->GetDriveButton());
    ASSERT_TRUE(WaitFor([&] { return !Opened().empty(); }, 5000));
    EXPECT_EQ(Opened(), (std::vector<std::string>{
                            "smb://" + std::string(m_rec->GetWebHost().utf8_str()) + "/public/"}));

    // The directory button: no pop-up, the device re-mapped with empty credentials, the
    // "/Mount" keys untouched.
    Pump(100);
    std::remove(m_opened.c_str());
    const wxString host = m_rec->GetWebHost();
    m_drives->SetLetter("Y:", "\\\\" + host + "\\public", false);
    Click(page->GetDirectoryButton());
    ASSERT_TRUE(WaitFor([&] { return !Opened().empty(); }, 5000));
    EXPECT_EQ(Opened(), (std::vector<std::string>{"smb://" + std::string(host.utf8_str()) + "/"}));
    EXPECT_TRUE(m_drives->Letters().at("Y:").connected);
    EXPECT_EQ(m_drives->Letterless().count("\\\\" + host), 1u);
    EXPECT_EQ(Key("/Mount/Username"), "<none>");
}

// Types a share into the older model's share prompt and confirms it.
void TypeShare(const wxString& share)
{
    OnNext<ShareQueryDlg>([share](ShareQueryDlg* prompt) {
        for (wxWindow* child : prompt->GetChildren())
            if (auto* field = dynamic_cast<wxTextCtrl*>(child))
                field->SetValue(share);
        Click(prompt->FindWindow(ID_SHARE_OK));
    });
}

// What the device reports is checked before any launcher sees it, and what the user typed
// is refused as such: each case a warning, no login asked for and nothing opened.
TEST_F(DeviceButtons, AddressesThatCannotBeOpenedAreRefusedWithAWarning)
{
    StartRecording("default");
    struct Case
    {
        const char* name;
        const char* host;
        std::function<void(NAS&)> report;
        std::function<wxWindow*(HDKMainDlg&)> button;
        const char* warning;
    };
    const char* refused = "The device reported an address that cannot be opened.";
    const Case cases[] = {
        {"manage, older model, a file URL", "HDX330",
         [](NAS& rec) { rec.SetURL("file:///etc/passwd"); },
         [](HDKMainDlg& page) { return page.GetManageButton(); }, refused},
        {"media, a script URL", "OfficeNAS", [](NAS& rec) { rec.SetURL("javascript:alert(1)"); },
         [](HDKMainDlg& page) { return page.GetMediaButton(); }, refused},
        {"manage, a URL without a host", "OfficeNAS", [](NAS& rec) { rec.SetURL("http://:80/"); },
         [](HDKMainDlg& page) { return page.GetManageButton(); }, refused},
        {"media, a web port that is no number", "OfficeNAS",
         [](NAS& rec) { rec.SetWebPort("80x"); },
         [](HDKMainDlg& page) { return page.GetMediaButton(); },
         "The device reported a web port that cannot be used: \"80x\"."},
        {"drive, older model, a typed path", "HDX330", [](NAS&) { TypeShare("public/../x"); },
         [](HDKMainDlg& page) { return page.GetDriveButton(); },
         "\"public/../x\" is not a share name: a share name is one name, without \"/\" or \"\\\"."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShowPage(PAGE_MAIN);
        HDKMainDlg* page = DevicePage(c.host);
        ASSERT_NE(page, nullptr);
        const std::string url(m_rec->GetURL().utf8_str()), port(m_rec->GetWebPort().utf8_str());
        c.report(*m_rec);
        wxString warning;
        AnswerWarning(&warning);
        Click(c.button(*page));
        ASSERT_TRUE(WaitFor([&] { return !warning.empty(); }, 10000));
        EXPECT_EQ(warning, c.warning);
        Pump(200);
        EXPECT_TRUE(m_urls.empty());
        EXPECT_TRUE(Opened().empty());
        m_rec->SetURL(url);
        m_rec->SetWebPort(port);
    }
}

// A launch that fails is said: xdg-open missing, or ending with a failure.
TEST_F(DeviceButtons, ALaunchThatFailsIsSaid)
{
    StartRecording("default");
    HDKMainDlg* page = DevicePage("HDX330");
    ASSERT_NE(page, nullptr);
    HDKMainDlg::s_openBrowser = nullptr; // the desktop's opener itself
    const std::string failing = m_bin + "/xdg-open";
    struct Case
    {
        const char* name;
        bool missing; // otherwise it ends with status 4
        std::function<wxWindow*()> button;
        const char* warning;
    };
    const char* browser = "The web browser could not be opened: the desktop's opener (xdg-open) "
                          "is missing or failed.";
    const char* files = "The file manager could not be opened: the desktop's opener (xdg-open) "
                        "is missing or failed.";
    const Case cases[] = {
        {"manage, opener fails", false, [&] { return page->GetManageButton(); }, browser},
        {"directory, opener fails", false, [&] { return page->GetDirectoryButton(); }, files},
        {"help, no opener", true, [&] { return m_frame->FindWindow(ID_FRAME_HELP); }, browser},
        {"directory, no opener", true, [&] { return page->GetDirectoryButton(); }, files},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::remove(failing.c_str());
        if (!c.missing) {
            std::ofstream(failing) << "#!/bin/sh\nexit 4\n";
            std::system(("chmod 755 '" + failing + "'").c_str());
        }
        // Only the test's own folder on the way: no opener of the machine is found.
        wxSetEnv("PATH", wxString::FromUTF8(m_bin));
        wxString warning;
        AnswerWarning(&warning);
        Click(c.button());
        const bool said = WaitFor([&] { return !warning.empty(); }, 10000);
        wxSetEnv("PATH", wxString::FromUTF8(m_bin) + ":" + m_path);
        ASSERT_TRUE(said);
        EXPECT_EQ(warning, c.warning);
        Pump(200);
    }
}

TEST_F(DeviceButtons, ImporterAndDriveLogins)
{
    StartRecording("default", "[Mount]\nUsername=bob\nPassword=" + EncodeStoredPassword("b&b =+x") +
                                  "\nRememberMe=1\n[xFerry]\nShareList=old;\n");
    HDKMainDlg* page = DevicePage("OfficeNAS");
    ASSERT_NE(page, nullptr);

    // No volume: the warning, then the wizard, and no login.
    m_rec->SetTotalVolSize("0");
    wxString warning;
    AnswerWarning(&warning);
    Click(page->GetXFerryButton());
    Pump(300);
    EXPECT_EQ(warning, "There is no volume in this NAS. Maybe it has not been initialized.");
    Screenshot(m_frame, "device_xferry_without_volume");
    EXPECT_EQ(Current(), PAGE_START);
    m_rec->SetTotalVolSize("976762584");
    ShowPage(PAGE_MAIN);

    // The importer offers the drive login (no "/xFerry/Username" yet), checked by the device.
    wxString offered;
    LogInWith<HDKPopWinLoginAuth>("bob", "b&b =+x", &offered);
    Click(page->GetXFerryButton());
    ASSERT_TRUE(WaitForPage(PAGE_JOB_LIST, 30000));
    EXPECT_EQ(offered, "bob");
    Screenshot(m_frame, "device_xferry_logged_in");
    EXPECT_EQ(Key("/xFerry/Username"), "bob");
    EXPECT_EQ(Key("/xFerry/Password"), EncodeStoredPassword("b&b =+x"));
    EXPECT_EQ(Key("/xFerry/MAC"), m_rec->GetMAC1Text());
    EXPECT_EQ(Key("/xFerry/IP"), m_rec->GetIP1());
    EXPECT_EQ(Key("/xFerry/Port"), "21");
    // The device's list as it gave it to bob, replacing the old one.
    EXPECT_EQ(Key("/xFerry/ShareList"), "admin,ro;public,rw;photo,ro;music,rw;video,rw;");
    EXPECT_TRUE(m_app->GetDropWindow()->IsShown());

    // The drive button: the "/Mount" login, then the drive page.
    ShowPage(PAGE_MAIN);
    LogInWith<HDKPopWinLoginAuth>("alice", "alice123");
    Click(page->GetDriveButton());
    ASSERT_TRUE(WaitForPage(PAGE_MOUNT_DRIVE, 30000));
    EXPECT_EQ(Key("/Mount/Username"), "alice");
    Screenshot(m_frame, "device_drive_logged_in");
    EXPECT_EQ(Key("/Mount/Password"), EncodeStoredPassword("alice123"));

    // The directory button re-maps the device's letters with the login, connects to the
    // device without a letter and opens it.
    ShowPage(PAGE_MAIN);
    const wxString host = m_rec->GetWebHost();
    m_drives->SetLetter("X:", "\\\\" + host + "\\photo");
    m_drives->SetLetter("W:", "\\\\10.9.9.9\\photo");
    LogInWith<HDKPopWinLoginAuth>("bob", "b&b =+x");
    Click(page->GetDirectoryButton());
    ASSERT_TRUE(WaitFor([&] { return !Opened().empty(); }, 30000));
    EXPECT_EQ(Opened(), (std::vector<std::string>{"smb://" + std::string(host.utf8_str()) + "/"}));
    EXPECT_EQ(m_drives->Letters().at("X:").user, "bob");
    EXPECT_EQ(m_drives->Letters().at("W:").user, "");
    EXPECT_EQ(m_drives->Letterless().at("\\\\" + host).user, "bob");
    EXPECT_EQ(Key("/Mount/Username"), "bob");
    Pump(100); // the file manager may have answered before the page takes clicks again

    // A host that cannot be an address never reaches the file manager.
    Pump(100);
    std::remove(m_opened.c_str());
    m_rec->SetWebHost("evil/../host");
    LogInWith<HDKPopWinLoginAuth>("bob", "b&b =+x");
    AnswerWarning(&warning);
    Click(page->GetDirectoryButton());
    ASSERT_TRUE(WaitFor(
        [&] { return warning == "The device reported an address that cannot be opened."; }, 30000));
    Pump(300);
    EXPECT_TRUE(Opened().empty());
}

// The last Auth request the device was sent.
SimJson LastAuth(const SimLan& lan, const std::string& device)
{
    const std::vector<SimJson> auths = lan.Log(device, "Auth");
    return auths.empty() ? SimJson() : auths.back();
}

// A guest login on the share buttons: the device is asked with no account, only the guest's
// shares reach the drive page, every mount goes without credentials, and the account the
// pop-up still showed is neither sent nor kept.
TEST_F(DeviceButtons, GuestLoginsMapAndOpenWithoutAnAccount)
{
    StartRecording("default", "[Mount]\nUsername=bob\nPassword=" + EncodeStoredPassword("b&b =+x") +
                                  "\nRememberMe=1\n");
    ASSERT_TRUE(
        m_lan->Control("office", R"({"state": {"guest": {"public": "rw"}}})")["ok"].Truthy());
    HDKMainDlg* page = DevicePage("OfficeNAS");
    ASSERT_NE(page, nullptr);
    const wxString host = m_rec->GetWebHost();
    // A letter mapped to the device earlier with bob's account.
    ASSERT_EQ(m_drives->AddConnection("X:", "\\\\" + host + "\\photo", "bob", "b&b =+x"),
              NETDRIVE_OK);

    wxString offered;
    bool fieldsLocked = false;
    OnNext<HDKPopWinLoginAuth>([&](HDKPopWinLoginAuth* popup) {
        offered = popup->GetUserField()->GetValue();
        wxCheckBox* box = popup->GetGuestBox();
        box->SetValue(true);
        wxCommandEvent tick(wxEVT_CHECKBOX, box->GetId());
        tick.SetEventObject(box);
        tick.SetInt(1);
        box->GetEventHandler()->ProcessEvent(tick);
        fieldsLocked =
            !popup->GetUserField()->IsEnabled() && !popup->GetPasswordField()->IsEnabled();
        Screenshot(popup, "device_drive_guest_login");
        Click(popup->GetLoginButton());
    });
    Click(page->GetDriveButton());
    ASSERT_TRUE(WaitForPage(PAGE_MOUNT_DRIVE, 30000));
    EXPECT_EQ(offered, "bob");
    EXPECT_TRUE(fieldsLocked);
    SimJson auth = LastAuth(*m_lan, "office");
    EXPECT_EQ(auth.Item("USERNAME"), "");
    EXPECT_EQ(auth.Item("PASSWORD"), "");
    EXPECT_EQ(auth["result"].Int(), 0);
    EXPECT_EQ(Key("/Mount/Username"), "");
    EXPECT_EQ(Key("/Mount/Password"), "");
    EXPECT_EQ(Key("/Mount/Guest"), "1");

    auto* drivePage = dynamic_cast<HDKMountNetDrive*>(
        Notebook()->GetPage(Notebook()->GetPageIndexOfId(PAGE_MOUNT_DRIVE)));
    ASSERT_NE(drivePage, nullptr);
    EXPECT_EQ(drivePage->GetShareNames(), wxArrayString(1, "public"));
    OnNext<HDKPopWinInfo>([](HDKPopWinInfo* info) { info->EndModal(0); });
    Click(drivePage->FindWindow(ID_MOUNT_OK));
    ASSERT_EQ(m_drives->Letters().count("Z:"), 1u);
    for (const wxString letter : {"Z:", "X:"}) {
        SCOPED_TRACE(letter);
        EXPECT_EQ(m_drives->Letters().at(letter).user, "");
        EXPECT_EQ(m_drives->Letters().at(letter).password, "");
    }

    // The directory button offers the guest login again; the device itself is reached
    // without an account.
    ShowPage(PAGE_MAIN);
    bool guestOffered = false;
    OnNext<HDKPopWinLoginAuth>([&](HDKPopWinLoginAuth* popup) {
        guestOffered = popup->GetGuestBox()->GetValue() && !popup->GetUserField()->IsEnabled();
        Click(popup->GetLoginButton());
    });
    Click(page->GetDirectoryButton());
    ASSERT_TRUE(WaitFor([&] { return !Opened().empty(); }, 30000));
    EXPECT_TRUE(guestOffered);
    auth = LastAuth(*m_lan, "office");
    EXPECT_EQ(auth.Item("USERNAME"), "");
    EXPECT_EQ(auth.Item("SHARE_REQ"), "0");
    EXPECT_EQ(Opened(), (std::vector<std::string>{"smb://" + std::string(host.utf8_str()) + "/"}));
    ASSERT_EQ(m_drives->Letterless().count("\\\\" + host), 1u);
    EXPECT_EQ(m_drives->Letterless().at("\\\\" + host).user, "");
    EXPECT_EQ(m_drives->Letterless().at("\\\\" + host).password, "");
    EXPECT_EQ(Key("/Mount/Password"), "");
    EXPECT_EQ(Key("/Mount/Guest"), "1");
    EXPECT_FALSE(m_log->text.Contains(EncodeStoredPassword("b&b =+x")));
    Pump(100);
}

// A device with a volume but no share: the importer login writes its account and keeps the
// share list saved before, as it was.
TEST_F(DeviceButtons, ImporterLoginKeepsTheShareListOfADeviceThatListsNone)
{
    StartRecording("default", "[xFerry]\nShareList=old,rw;music,ro;\n");
    ASSERT_TRUE(m_lan->Control("office", R"({"state": {"shares": []}})")["ok"].Truthy());
    HDKMainDlg* page = DevicePage("OfficeNAS");
    ASSERT_NE(page, nullptr);
    LogInWith<HDKPopWinLoginAuth>("bob", "b&b =+x");
    Click(page->GetXFerryButton());
    ASSERT_TRUE(WaitForPage(PAGE_JOB_LIST, 30000));
    const SimJson auth = LastAuth(*m_lan, "office");
    EXPECT_EQ(auth["result"].Int(), 0);
    EXPECT_EQ(auth.Item("SHARE_REQ"), "1");
    EXPECT_EQ(Key("/xFerry/Username"), "bob");
    EXPECT_EQ(Key("/xFerry/IP"), m_rec->GetIP1());
    EXPECT_EQ(Key("/xFerry/ShareList"), "old,rw;music,ro;");
}

// A second host answers the same discovery as the device: nothing that carries an account or
// settings goes out, every action says why, naming both addresses, until a discovery hears
// the device alone.
TEST_F(DeviceButtons, NothingGoesToADeviceThatTwoHostsAnswerAs)
{
    StartRecording("default");
    HDKMainDlg* page = DevicePage("OfficeNAS");
    ASSERT_NE(page, nullptr);
    const SimDevice& office = *m_lan->Find("office");
    const std::string stranger = "10.77.0.99";
    const wxString said = "More than one host answers as this NAS (" + office.ip + ", " + stranger +
                          "). Nothing is sent to it until a new discovery hears it from one only.";
    const auto answerAsTheDevice = [&] { AnswerAs("office", stranger); };
    // A discovery well after the stranger's answer (within a short time of it, the device's
    // own answer would contest it again).
    const auto heardAlone = [&] {
        Pump(DeviceClaims::WINDOW_MS);
        Controller().SendDiscover();
        return WaitFor([&] { return Controller().SelectedRivals().empty(); }, 10000);
    };

    // The stranger answers while an account is being typed: the login pop-ups send nothing.
    wxString warning;
    OnNext<HDKPopWinLogin>([&](HDKPopWinLogin* popup) {
        answerAsTheDevice();
        popup->GetUserField()->SetValue("admin");
        popup->GetPasswordField()->SetValue("secret");
        OnNext<HDKPopWinWarning>([&](HDKPopWinWarning* shown) {
            warning = shown->GetMessage();
            Screenshot(shown, "device_contested_warning");
            shown->EndModal(0);
        });
        Click(popup->GetLoginButton());
    });
    Click(page->GetMediaButton());
    ASSERT_TRUE(WaitFor([&] { return !warning.empty(); }, 10000));
    EXPECT_EQ(warning, said);
    ASSERT_TRUE(heardAlone());
    warning.clear();
    OnNext<HDKPopWinLoginAuth>([&](HDKPopWinLoginAuth* popup) {
        answerAsTheDevice();
        popup->GetUserField()->SetValue("alice");
        popup->GetPasswordField()->SetValue("alice123");
        AnswerWarning(&warning);
        Click(popup->GetLoginButton());
        Pump(300);
        EXPECT_TRUE(popup->GetLoginButton()->IsEnabled()); // back to editing
        Click(popup->GetCancelButton());
    });
    Click(page->GetDriveButton());
    ASSERT_TRUE(WaitFor([&] { return !warning.empty(); }, 10000));
    EXPECT_EQ(warning, said);
    Pump(300);
    EXPECT_EQ(Current(), PAGE_MAIN);

    // While it lasts, every action stops at its warning; the page stays.
    AnswerEvery<HDKPopWinWarning> warnings;
    const struct
    {
        const char* what;
        wxBitmapButton* (HDKMainDlg::*button)() const;
    } actions[] = {
        {"xFerry", &HDKMainDlg::GetXFerryButton},
        {"media", &HDKMainDlg::GetMediaButton},
        {"drive", &HDKMainDlg::GetDriveButton},
        {"directory", &HDKMainDlg::GetDirectoryButton},
        {"manage", &HDKMainDlg::GetManageButton},
        {"wizard", &HDKMainDlg::GetWizardButton},
        {"configuration", &HDKMainDlg::GetConfigButton},
    };
    for (const auto& action : actions) {
        const size_t seen = warnings.m_seen.size();
        Click((page->*action.button)());
        ASSERT_TRUE(WaitFor([&] { return warnings.m_seen.size() == seen + 1; }, 5000))
            << action.what;
        EXPECT_EQ(warnings.Last(), said) << action.what;
        Pump(200);
        EXPECT_EQ(Current(), PAGE_MAIN) << action.what;
    }
    EXPECT_TRUE(m_urls.empty());
    EXPECT_TRUE(Opened().empty());
    EXPECT_TRUE(m_lan->Log("office", "Auth").empty());
    EXPECT_TRUE(m_lan->Log("office", "weblogin").empty());
    EXPECT_EQ(m_drives->Letterless().size(), 0u);

    // Picked in the network picture while the stranger answers the discovery too: the
    // warning comes with the selection.
    auto* topology = ShowPage<HDKTopologyDlg>(PAGE_TOPOLOGY);
    const HDKTopologyDlg::SlotRow& row = topology->Row(HDKTopologyDlg::WIRED);
    int slot = -1;
    ASSERT_TRUE(WaitFor(
        [&] {
            for (int k = 0; k < HDKTopologyDlg::SLOTS; ++k)
                if (row.devices[k] == m_rec && m_rec->m_status == NAS_ONLINE)
                    slot = k;
            return slot >= 0;
        },
        10000));
    answerAsTheDevice();
    Click(row.buttons[slot]);
    ASSERT_TRUE(WaitFor([&] { return warnings.m_seen.size() == std::size(actions) + 1; }, 5000));
    EXPECT_EQ(warnings.Last(), said);
    EXPECT_TRUE(WaitForPage(PAGE_MAIN));

    // Once a discovery hears the device alone, the web login reaches it again.
    ASSERT_TRUE(heardAlone());
    LogInWith<HDKPopWinLogin>("admin", "secret");
    Click(page->GetMediaButton());
    ASSERT_TRUE(WaitFor([&] { return !m_urls.empty(); }, 20000));
    EXPECT_EQ(m_lan->Log("office", "weblogin").size(), 1u);
    EXPECT_EQ(warnings.m_seen.size(), std::size(actions) + 1);
}

TEST_F(DeviceButtons, ConfigurationAndWizardButtonsOpenTheirPages)
{
    StartRecording("default");
    HDKMainDlg* page = DevicePage("OfficeNAS");
    ASSERT_NE(page, nullptr);
    Click(page->GetConfigButton());
    Pump(200);
    EXPECT_EQ(Current(), PAGE_CONFIGURATION);
    EXPECT_EQ(Controller().m_pending->GetHostname(), "OfficeNAS");
    ShowPage(PAGE_MAIN);
    Click(page->GetWizardButton());
    Pump(200);
    EXPECT_EQ(Current(), PAGE_START);
    ShowPage(PAGE_MAIN);
    Click(page->GetDiscoveryButton());
    Pump(200);
    EXPECT_EQ(Current(), PAGE_TOPOLOGY);
}

} // namespace
