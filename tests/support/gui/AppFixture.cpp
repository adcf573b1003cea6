// The running program in a window test.
#include "AppFixture.h"

#include <wx/bmpbuttn.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <filesystem>
#include <cstdlib>

#include "HDKConfigWiz_Passwd.h"
#include "HDKConfigWiz_Start.h"
#include "HDKMainDlg.h"
#include "HDKPageBase.h"
#include "HDKPopWinLogin.h"
#include "InetAddress.h"
#include "MACText.h"
#include "TestLoop.h"

namespace hdktest {

// remove_all is quiet about a path that does not exist, so a clean home is not an error.
void ClearHome()
{
    const wxString home = wxGetHomeDir();
    for (const char* name : {"/HDK", "/.config", "/__WX_HARBOR_DEPLOY_KIT__"})
        std::filesystem::remove_all(std::string((home + name).utf8_str()));
}

// The harness's instance is read before construction and put back after, so the harness stays the
// toolkit's instance whatever the constructor does.
std::unique_ptr<TestApplication> MakeApplication()
{
    wxAppConsole* harness = wxApp::GetInstance();
    auto app = std::make_unique<TestApplication>();
    wxApp::SetInstance(harness);
    app->m_startupPauseMs = 0;
    return app;
}

// The application is ended and deleted first, then the harness's instance is set again, because
// the deleted object could have been the one the toolkit pointed at; g_App becomes null when the
// harness is not an HPTAppBase.
void EndApplication(std::unique_ptr<TestApplication>& app)
{
    if (!app)
        return;
    wxAppConsole* harness = wxApp::GetInstance();
    app->OnExit();
    app.reset();
    wxApp::SetInstance(harness);
    g_App = dynamic_cast<HPTAppBase*>(harness);
}

void AppFixture::SetUp()
{
    // The home is emptied before the installer's record is written, so each test starts from only
    // that record.
    ClearHome();
    // gui_tests lives in tests/: the installer's record names the install folder.
    const wxString home = wxGetHomeDir();
    wxFileName::Mkdir(home + "/.config/Kelvo", 0755, wxPATH_MKDIR_FULL);
    wxFFile(home + "/.config/Kelvo/HDK.ini", "w").Write("LOCATION=" HDK_BUILD_DIR "\n");
    // Kept so TearDown can put the working folder back whatever the program changed it to.
    m_cwd = wxGetCwd();
}

void AppFixture::TearDown()
{
    // The program ends before the LAN goes away, so it never runs against a LAN that is gone.
    End();
    wxSetWorkingDirectory(m_cwd);
    m_lan.reset();
}

void AppFixture::End()
{
    EndApplication(m_app);
    m_frame = nullptr;
    // Whatever log target the program installed is deleted and stderr logging is back for the next
    // test.
    delete wxLog::SetActiveTarget(new wxLogStderr);
}

void AppFixture::Start(const std::string& scenario, const wxString& config)
{
    if (!scenario.empty()) {
        m_lan = std::make_unique<SimLan>(scenario);
        // ASSERT returns from Start at once, so a failed LAN leaves m_app null and the program
        // unstarted.
        ASSERT_TRUE(m_lan->IsUp()) << m_lan->Error();
    }
    if (!config.empty()) {
        wxFileName::Mkdir(wxGetHomeDir() + "/HDK", 0755, wxPATH_MKDIR_FULL);
        wxFFile(wxGetHomeDir() + "/HDK/HDK.conf", "w").Write(config);
    }
    m_app = MakeApplication();
    ASSERT_TRUE(m_app->Startup());
    // Lets the start-up's queued events run before the main frame is read.
    Pump(100);
    m_frame = m_app->GetMainFrame();
    ASSERT_NE(m_frame, nullptr);
}

bool AppFixture::WaitForDevices(size_t wired, size_t wireless, int ms)
{
    return WaitFor(
        [&] {
            // Both counts must match exactly: a device more than expected keeps the wait going
            // until ms runs out.
            return Controller().m_wiredDevices.size() == wired &&
                   Controller().m_wirelessDevices.size() == wireless;
        },
        ms);
}

NAS* AppFixture::FindByHost(const wxString& host)
{
    // Wired devices are searched before wireless ones; the first record with the host name wins.
    for (NASHashMap* map : {&Controller().m_wiredDevices, &Controller().m_wirelessDevices})
        for (NAS* record : *map)
            if (record->GetHostname() == host)
                return record;
    return nullptr;
}

NAS* AppFixture::SelectDevice(const wxString& host, int ms)
{
    NAS* record = nullptr;
    if (!WaitFor(
            [&] {
                // The search runs on every poll, so a device listed only after the wait began is
                // still found; a record still NAS_DOWN does not count.
                record = FindByHost(host);
                return record && record->m_status != NAS_DOWN;
            },
            ms))
        return nullptr;
    // Reached only when the wait succeeded, so nothing is selected on a timeout.
    Controller().SetSelected(record);
    return record;
}

void AppFixture::AnswerAs(const std::string& device, const std::string& address)
{
    const SimDevice& played = *m_lan->Find(device);
    unsigned char pc[6], mac[6], id[6];
    ASSERT_TRUE(ParseMACText(m_lan->Adapters()[0].mac, pc) && ParseMACText(played.mac, mac) &&
                ParseMACText(played.nasId, id));
    // Layout by offset: 4 fixed bytes, the PC's MAC at 4 to 9, a length at 10 and 11, the device's
    // MAC at 12 to 17, 2 bytes, the host name at 20 to 35, the address at 36 to 39, 17 fixed
    // bytes, then the text from 57 on.
    std::vector<unsigned char> p = {0x00, 0x42, 0x02, 0x02};
    p.insert(p.end(), pc, pc + 6);
    p.insert(p.end(), {0, 0});
    p.insert(p.end(), mac, mac + 6);
    p.insert(p.end(), {1, 0});
    std::string name = played.hostname;
    // Cut to 16 bytes or padded with NULs up to 16, so later offsets do not move.
    name.resize(16, '\0');
    p.insert(p.end(), name.begin(), name.end());
    const uint32_t ip = InetAddr(address);
    const auto* q = reinterpret_cast<const unsigned char*>(&ip);
    // Bytes in the memory order of InetAddr's result.
    p.insert(p.end(), q, q + 4);
    p.insert(p.end(), {255, 255, 255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    // The identity as the devices write it: the two halves of its six bytes as numbers.
    const std::string text = "MOD_ID:" + played.model + "\tURL:http://" + address +
                             "\tNAS_ID:" + std::to_string((id[0] << 16) + (id[1] << 8) + id[2]) +
                             "@" + std::to_string((id[3] << 16) + (id[4] << 8) + id[5]);
    p.insert(p.end(), text.begin(), text.end());
    // Total packet length, high byte first, written once the text is in: 300 bytes give 0x01 then
    // 0x2C.
    p[10] = static_cast<unsigned char>(p.size() >> 8);
    p[11] = static_cast<unsigned char>(p.size() & 0xFF);
    Controller().OnDatagram(nullptr, InetAddr(address), p.data(), p.size());
}

bool AppFixture::WaitForPage(int pageId, int ms)
{
    return WaitFor([&] { return Current() == pageId; }, ms);
}

bool AppFixture::EnterWizardAsAdmin(const std::string& device)
{
    ShowPage(PAGE_MAIN);
    Click(m_frame->m_mainDlg->FindWindow(ID_MAIN_WIZARD));
    if (!WaitForPage(PAGE_START, 2000))
        return false;
    std::vector<wxTextCtrl*> login = Fields(m_frame->m_startPage);
    // The start page must hold exactly two fields, user first, password second.
    if (login.size() != 2)
        return false;
    login[0]->SetValue("admin");
    login[1]->SetValue(wxString::FromUTF8(m_lan->Find(device)->adminPassword));
    Click(m_frame->m_startPage->FindWindow(ID_PAGE_NEXT));
    return WaitForPage(PAGE_WIZTYPE, 5000);
}

void AppFixture::TypeNewAdminPassword(const wxString& password)
{
    std::vector<wxTextCtrl*> fields = Fields(m_frame->m_passwdPage);
    // A wrong field count returns here without pressing Next.
    ASSERT_EQ(fields.size(), 2u);
    fields[0]->SetValue(password);
    fields[1]->SetValue(password);
    Click(m_frame->m_passwdPage->FindWindow(ID_PAGE_NEXT));
}

SimJson AppFixture::WebLoginAsAdmin(const std::string& device, const wxString& password)
{
    // The program's browser hook is swapped for one that opens nothing and restored after the
    // wait, whether or not a login came.
    const auto browser = HDKMainDlg::s_openBrowser;
    HDKMainDlg::s_openBrowser = [](const wxString&) { return true; };
    // Registered before the click, because the login pop-up is modal and the click does not return
    // until it closes.
    OnNext<HDKPopWinLogin>([password](HDKPopWinLogin* login) {
        login->GetUserField()->SetValue("admin");
        login->GetPasswordField()->SetValue(password);
        Click(login->GetLoginButton());
    });
    Click(m_frame->m_mainDlg->GetMediaButton());
    const bool loggedIn = WaitFor([&] { return !m_lan->Log(device, "weblogin").empty(); }, 20000);
    HDKMainDlg::s_openBrowser = browser;
    // The first web login the device logged, even when there were several.
    return loggedIn ? m_lan->Log(device, "weblogin")[0] : SimJson();
}

void AppFixture::Shot(const wxString& name)
{
    // Repaints and waits so the shot shows the current state rather than the last painted one.
    m_frame->Refresh();
    Pump(300);
    Screenshot(m_frame, name);
}

void AppFixture::ShowPage(int pageId)
{
    m_frame->SelectPage(pageId);
    Pump(200);
}

void AnswerWarning(wxString* text)
{
    OnNext<HDKPopWinWarning>([text](HDKPopWinWarning* warning) {
        *text = warning->GetMessage();
        // Ends the warning with code 0.
        warning->EndModal(0);
    });
}

void Press(wxWindow* page, int buttonId)
{
    wxWindow* button = page->FindWindow(buttonId);
    // The failure message carries the missing id; ASSERT returns before any click.
    ASSERT_NE(button, nullptr) << buttonId;
    Click(button);
}

} // namespace hdktest
