// Start-up of the application object: single instance, data folder, configuration,
// install folder, language, saved device and which window is shown; and the end.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/bmpbuttn.h>
#include <wx/fileconf.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/log.h>
#include <wx/snglinst.h>
#include <wx/utils.h>

#include <iostream>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <csignal>
#include <unistd.h>
#include <utility>
#include <vector>

#include "AppFixture.h"
#include "BrowserHandOver.h"
#include "HDKPopWinWarning.h"
#include "HPTApp.h"
#include "HPTGUI.h"
#include "HPTNotebook.h"
#include "NAS.h"
#include "ProgramPath.h"
#include "xFerryBucket.h"

namespace {

wxString Home()
{
    return wxGetHomeDir();
}

int ModeOf(const wxString& path)
{
    struct stat info
    {};
    if (stat(path.fn_str(), &info) != 0)
        return -1;
    return int(info.st_mode & 07777);
}

class Startup : public testing::Test
{
protected:
    void SetUp() override
    {
        // Every test starts from an empty home folder.
        hdktest::ClearHome();
        m_cwd = wxGetCwd();
        m_app = hdktest::MakeApplication();
    }

    void TearDown() override
    {
        hdktest::EndApplication(m_app);
        delete wxLog::SetActiveTarget(new wxLogStderr);
        wxSetWorkingDirectory(m_cwd);
    }

    // The install folder named by the installer's record.
    static void SetLocation(const wxString& folder)
    {
        wxFileName::Mkdir(Home() + "/.config/Kelvo", 0755, wxPATH_MKDIR_FULL);
        wxFFile file(Home() + "/.config/Kelvo/HDK.ini", "w");
        file.Write("LOCATION=" + folder + "\n");
    }

    // Writes HDK.conf before start-up.
    static void WriteConfig(const wxString& text)
    {
        wxFileName::Mkdir(Home() + "/HDK", 0755, wxPATH_MKDIR_FULL);
        wxFFile file(Home() + "/HDK/HDK.conf", "w");
        file.Write(text);
    }

    static wxString ReadConfig()
    {
        wxString text;
        wxFFile(Home() + "/HDK/HDK.conf").ReadAll(&text);
        return text;
    }

    // Runs start-up with the log captured.
    bool Start()
    {
        std::streambuf* saved = std::cerr.rdbuf(m_log.rdbuf());
        const bool started = m_app->Startup();
        hdktest::Pump(100);
        std::cerr.rdbuf(saved);
        return started;
    }

    std::unique_ptr<hdktest::TestApplication> m_app;
    std::stringstream m_log;
    wxString m_cwd;
};

} // namespace

TEST_F(Startup, FirstStartWithTheInstallFolderFromLocation)
{
    // gui_tests lives in tests/, which has no "resource": LOCATION must be used.
    SetLocation(HDK_BUILD_DIR);
    ASSERT_TRUE(Start()) << m_log.str();
    EXPECT_TRUE(m_app->messages.empty());
    EXPECT_EQ(g_App, m_app.get());
    EXPECT_EQ(wxGetCwd(), wxString(HDK_BUILD_DIR));

    // The data folder is 0755 (not decimal 755), the configuration 0600.
    EXPECT_EQ(ModeOf(Home() + "/HDK"), 0755);
    EXPECT_EQ(ModeOf(Home() + "/HDK/HDK.conf"), 0600);
    EXPECT_NE(ReadConfig().Find("Language=en"), wxNOT_FOUND) << ReadConfig();

    // No saved device: the main frame shows the network picture page.
    HPTGUI* frame = m_app->GetMainFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->IsShown());
    EXPECT_EQ(m_app->GetTopWindow(), frame);
    EXPECT_EQ(frame->m_notebook->GetCurrentPageId(), PAGE_TOPOLOGY);
    EXPECT_FALSE(frame->m_discoveryButton->IsShown());
}

TEST_F(Startup, RefusalsEndStartUpWithTheirMessage)
{
    struct Case
    {
        const char* name;
        bool otherInstance;
        bool location;
        const char* text;
        const char* caption;
    } cases[] = {
        {"second instance", true, true, "Another HDK exists and is running.", "Caution!"},
        {"no resource, no LOCATION", false, false,
         "The HDK program may be corrupted. Please re-install it.", "Warning"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        if (c.location)
            SetLocation(HDK_BUILD_DIR);
        else
            SetLocation(Home() + "/nowhere");
        std::unique_ptr<wxSingleInstanceChecker> other;
        if (c.otherInstance) {
            // Another process holds the lock: a child that sleeps with it.
            const pid_t child = fork();
            if (child == 0) {
                wxSingleInstanceChecker holder("__WX_HARBOR_DEPLOY_KIT__");
                sleep(5);
                _exit(0);
            }
            // The lock counts once it holds the child's pid, not when the file first appears.
            const wxString lock = Home() + "/__WX_HARBOR_DEPLOY_KIT__";
            hdktest::WaitFor(
                [&] { return wxFileName::FileExists(lock) && wxFileName::GetSize(lock) > 0; },
                3000);
            EXPECT_FALSE(Start());
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
        } else {
            EXPECT_FALSE(Start());
        }
        ASSERT_EQ(m_app->messages.size(), 1u);
        EXPECT_EQ(m_app->messages[0].first, c.text);
        EXPECT_EQ(m_app->messages[0].second, c.caption);
        EXPECT_EQ(m_app->GetMainFrame(), nullptr);
    }
}

TEST_F(Startup, LanguageIsKeptWhenAcceptedAndEnglishOtherwise)
{
    // The eight languages by the names and codes their entries had in the
    // toolkit's 2.9 series, whose identifiers the accepted list was made of.
    struct Case
    {
        const char* stored;
        const char* written;
        int language;
    } cases[] = {
        {"zh_CN", "zh_CN", wxLANGUAGE_CHINESE_SIMPLIFIED},
        {"Chinese (Simplified)", "Chinese (Simplified)", wxLANGUAGE_CHINESE_SIMPLIFIED},
        {"zh_TW", "zh_TW", wxLANGUAGE_CHINESE_TRADITIONAL},
        {"Chinese (Traditional)", "Chinese (Traditional)", wxLANGUAGE_CHINESE_TRADITIONAL},
        {"English", "English", wxLANGUAGE_ENGLISH},
        {"en_GB", "en_GB", wxLANGUAGE_ENGLISH},
        {"en_DK", "en_DK", wxLANGUAGE_ENGLISH_DENMARK},
        {"fr", "fr", wxLANGUAGE_FRENCH},
        {"fr_FR", "fr_FR", wxLANGUAGE_FRENCH},
        {"ja_JP", "ja_JP", wxLANGUAGE_JAPANESE},
        {"Russian", "Russian", wxLANGUAGE_RUSSIAN},
        {"ru_RU", "ru_RU", wxLANGUAGE_RUSSIAN},
        {"es", "es", wxLANGUAGE_SPANISH},
        {"es_ES", "es_ES", wxLANGUAGE_SPANISH},
        // Neighbours of the accepted entries, which were entries of their own.
        {"zh", "en", wxLANGUAGE_ENGLISH},
        {"zh_HK", "en", wxLANGUAGE_ENGLISH},
        {"en_US", "en", wxLANGUAGE_ENGLISH},
        {"fr_CA", "en", wxLANGUAGE_ENGLISH},
        {"xx", "en", wxLANGUAGE_ENGLISH},
        {"de", "en", wxLANGUAGE_ENGLISH}, // a real language, but not one the program offers
        {"", "en", wxLANGUAGE_ENGLISH},
    };
    // Start-up chooses the language; later choices run the same step again.
    SetLocation(HDK_BUILD_DIR);
    WriteConfig(wxString("[General]\nLanguage=") + cases[0].stored + "\n");
    ASSERT_TRUE(Start()) << m_log.str();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        if (&c != &cases[0]) {
            m_app->GetConfig()->Write("/General/Language", wxString(c.stored));
            m_app->InitLanguage();
        }
        EXPECT_EQ(m_app->GetLanguage(), c.language);
        EXPECT_NE(ReadConfig().Find(wxString("Language=") + c.written + "\n"), wxNOT_FOUND)
            << ReadConfig();
    }
}

TEST_F(Startup, SavedDeviceShowsTheDevicePageAndPurgesAnotherDevicesXFerryLogin)
{
    struct Case
    {
        const char* xferryMAC;
        bool purged;
    } cases[] = {
        {"00:11:22:33:44:55", false},
        {"00:11:22:33:44:AA", true},
        {"00:11:22:33:44:5A", true}, // differs from the saved "...:5a" only in letter case
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xferryMAC);
        TearDown();
        SetUp();
        SetLocation(HDK_BUILD_DIR);
        WriteConfig(wxString("[Selected]\nMAC1=00:11:22:33:44:5") + (c.purged ? "a" : "5") +
                    "\nModelID=HDX-331\n"
                    "[xFerry]\nUsername=anna\nPassword=c2VjcmV0LXBhc3M=\nRememberMe=1\n"
                    "MAC=" +
                    c.xferryMAC +
                    "\nIP=10.0.0.9\nPort=21\nShareList=public,1;\n"
                    "x=120\n");
        ASSERT_TRUE(Start()) << m_log.str();
        EXPECT_EQ(m_app->GetMainFrame()->m_notebook->GetCurrentPageId(), PAGE_MAIN);
        const wxString text = ReadConfig();
        for (const char* key :
             {"Username=", "Password=", "RememberMe=", "MAC=", "IP=", "Port=", "ShareList="})
            EXPECT_EQ(text.Find(wxString("\n") + key) == wxNOT_FOUND, c.purged) << key << "\n"
                                                                                << text;
        // The drop window's own keys stay.
        EXPECT_NE(text.Find("\nx=120"), wxNOT_FOUND) << text;
    }
}

TEST_F(Startup, DropWindowAloneOnlyForANewerOrNoSavedDevice)
{
    struct Case
    {
        const char* config;
        bool alone;
    } cases[] = {
        {"[xFerry]\nUsername=anna\n", true},
        {"[Selected]\nMAC1=00:11:22:33:44:55\nModelID=HDX-331\n[xFerry]\nUsername=anna\nMAC=00:11:"
         "22:33:44:55\n",
         true},
        {"[Selected]\nMAC1=00:11:22:33:44:55\nModelID=HDX-330 "
         "MAX\n[xFerry]\nUsername=anna\nMAC=00:11:22:33:44:55\n",
         false},
        {"[Selected]\nMAC1=00:11:22:33:44:55\nModelID=HDX-331\n", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.config);
        TearDown();
        SetUp();
        SetLocation(HDK_BUILD_DIR);
        WriteConfig(c.config);
        ASSERT_TRUE(Start()) << m_log.str();
        EXPECT_EQ(m_app->ShowsDropWindowAlone(), c.alone);
        ASSERT_NE(m_app->m_dropWindow, nullptr);
        EXPECT_EQ(m_app->m_dropWindow->IsShown(), c.alone);
        EXPECT_EQ(m_app->GetMainFrame()->IsShown(), !c.alone);
    }
}

TEST_F(Startup, AFileNamedHDKIsMovedAsideNotDeleted)
{
    SetLocation(HDK_BUILD_DIR);
    {
        wxFFile file(Home() + "/HDK", "w");
        file.Write(wxString("keep me"));
    }
    ASSERT_TRUE(Start()) << m_log.str();
    EXPECT_TRUE(wxFileName::DirExists(Home() + "/HDK"));
    const wxString aside = Home() + "/HDK.moved";
    wxString kept;
    ASSERT_TRUE(wxFFile(aside).ReadAll(&kept));
    EXPECT_EQ(kept, "keep me");
    EXPECT_NE(m_log.str().find(std::string(aside.utf8_str())), std::string::npos) << m_log.str();
}

TEST_F(Startup, ConfigurationFromAnEarlierVersionBecomesOwnerOnly)
{
    SetLocation(HDK_BUILD_DIR);
    WriteConfig("[General]\nLanguage=en\n");
    chmod((Home() + "/HDK/HDK.conf").fn_str(), 0644);
    ASSERT_TRUE(Start());
    EXPECT_EQ(ModeOf(Home() + "/HDK/HDK.conf"), 0600);
}

// An earlier run that ended abruptly leaves copies of the files it was replacing (they hold
// the passwords), hand-over pages (they hold a login token) and a part of a firmware backup
// in the install folder: the next start removes them by our marker and nothing of the
// user's. A backup part younger than a minute may be another home's run still writing it.
// A page of this run goes when the program ends, not a minute later.
TEST_F(Startup, LeftoversOfAnEarlierRunGoAtStartAndAHandOverPageAtTheEnd)
{
    SetLocation(HDK_BUILD_DIR);
    WriteConfig("[General]\nLanguage=en\n");
    const wxString data = Home() + "/HDK/";
    const char* const stale[] = {"HDK.conf.hdk-temp-aB3xY9", "DriveLetters.conf.hdk-temp-Q1w2E3",
                                 "FerryTask.conf.hdk-temp-zz9ZZ9", "handover.hdk-temp-Ab12Cd.html"};
    const char* const kept[] = {"HDK.conf.moved",
                                "HDK.conf.backup",
                                "HDK.conf.before",
                                "DriveLetters.conf.aB3xY9",
                                "FerryTask.conf.unreadable-20240101-000000",
                                "handover-notes.txt",
                                "handover-Ab12Cd.html"};
    for (const char* name : stale)
        wxFFile(data + name, "w").Write(wxString("Password=c2VjcmV0\n"));
    for (const char* name : kept)
        wxFFile(data + name, "w").Write(wxString("mine\n"));
    const wxString install = HDK_BUILD_DIR "/";
    const wxString oldPart = install + "Leftover_ras.bin.hdk-temp-Old123";
    const wxString newPart = install + "Leftover_ras.bin.hdk-temp-New123";
    // The user's own copies there, old enough that only their names keep them.
    const wxString mine[] = {install + "Leftover_ras.bin.aB3xY9",
                             install + "Leftover_ras.bin.backup"};
    const wxDateTime before = wxDateTime::Now() - wxTimeSpan::Minutes(2);
    for (const wxString& file : {oldPart, newPart, mine[0], mine[1]})
        wxFFile(file, "w").Write(wxString("image"));
    for (const wxString& file : {oldPart, mine[0], mine[1]})
        wxFileName(file).SetTimes(nullptr, &before, nullptr);
    ASSERT_TRUE(Start()) << m_log.str();
    for (const char* name : stale)
        EXPECT_FALSE(wxFileName::Exists(data + name)) << name;
    for (const char* name : kept)
        EXPECT_TRUE(wxFileName::FileExists(data + name)) << name;
    EXPECT_FALSE(wxFileName::Exists(oldPart));
    EXPECT_TRUE(wxFileName::FileExists(newPart));
    for (const wxString& file : mine)
        EXPECT_TRUE(wxFileName::FileExists(file)) << file;
    for (const wxString& file : {oldPart, newPart, mine[0], mine[1]})
        unlink(file.fn_str());

    const wxString page = BrowserHandOver::WritePage("http://10.0.0.5/?cookie=authtok", data);
    ASSERT_FALSE(page.empty());
    BrowserHandOver::RemoveLater(page, 60);
    const wxString pagePath = wxFileName::URLToFileName(page).GetFullPath();
    EXPECT_TRUE(wxFileName::FileExists(pagePath));
    hdktest::EndApplication(m_app);
    EXPECT_FALSE(wxFileName::Exists(pagePath));
}

TEST_F(Startup, StoredValuesAreReadBackAsWritten)
{
    SetLocation(HDK_BUILD_DIR);
    WriteConfig("[xFerry]\nShareList=backup$HOME,1;\n");
    ASSERT_TRUE(Start());
    EXPECT_EQ(m_app->GetConfig()->Read("/xFerry/ShareList", wxString()), "backup$HOME,1;");
}

TEST_F(Startup, PasswordsNeverReachTheLog)
{
    SetLocation(HDK_BUILD_DIR);
    WriteConfig("[Selected]\nMAC1=00:11:22:33:44:55\nModelID=HDX-331\n"
                "[Mount]\nUsername=admin\nPassword=bW91bnQtc2VjcmV0\n"
                "[Web]\nUsername=admin\nPassword=d2ViLXNlY3JldA==\n"
                "[xFerry]\nUsername=anna\nPassword=eGZlcnJ5LXNlY3JldA==\nMAC=00:11:22:33:44:66\n");
    wxLog::SetVerbose(true);
    ASSERT_TRUE(Start());
    const std::string log = m_log.str();
    for (const char* secret : {"bW91bnQtc2VjcmV0", "mount-secret", "d2ViLXNlY3JldA==", "web-secret",
                               "eGZlcnJ5LXNlY3JldA==", "xferry-secret"})
        EXPECT_EQ(log.find(secret), std::string::npos) << secret << " in\n" << log;
}

// A window that saves its state to the configuration when it is destroyed,
// as the xFerry drop window does.
class SavesOnDestroy : public wxFrame
{
public:
    SavesOnDestroy() : wxFrame(nullptr, wxID_ANY, "saves") {}
    ~SavesOnDestroy() override { g_App->GetConfig()->Write("/xFerry/x", 321); }
};

TEST_F(Startup, EndOfSessionDestroysWindowsBeforeReleasingTheConfiguration)
{
    SetLocation(HDK_BUILD_DIR);
    ASSERT_TRUE(Start());
    new SavesOnDestroy;
    m_app->EndSession();
    EXPECT_EQ(m_app->OnExit(), 0);
    EXPECT_EQ(m_app->GetConfig(), nullptr);
    EXPECT_EQ(m_app->GetMainFrame(), nullptr);
    EXPECT_NE(ReadConfig().Find("x=321"), wxNOT_FOUND) << ReadConfig();
}

TEST_F(Startup, EndOfSessionEndsAnOpenPopUpAndThenTheLoop)
{
    SetLocation(HDK_BUILD_DIR);
    ASSERT_TRUE(Start());
    HPTApp* app = m_app.get();
    HPTGUI* frame = app->GetMainFrame();
    int popupResult = -2;
    bool afterPopup = false;
    // The session ends while a page shows a pop-up, as the loop runs.
    frame->CallAfter([&] {
        HDKPopWinWarning popup(frame, "The NAS is not responding. Please check on it.");
        hdktest::OnNextModal([app](wxDialog*) { app->EndSession(); });
        popupResult = popup.ShowModal();
        afterPopup = true;
    });
    // Should the loop wait for the user, end it from outside after a while.
    bool stuck = false;
    wxTimer watchdog;
    watchdog.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        stuck = true;
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* dialog = wxDynamicCast(window, wxDialog); dialog && dialog->IsModal())
                dialog->EndModal(99);
        app->ExitMainLoop();
    });
    watchdog.Start(4000);
    app->MainLoop();
    watchdog.Stop();
    EXPECT_FALSE(stuck) << "the session's end waited for the pop-up";
    EXPECT_TRUE(afterPopup);
    EXPECT_NE(popupResult, 99);
}

TEST_F(Startup, PageChangesPrepareTheirPages)
{
    SetLocation(HDK_BUILD_DIR);
    WriteConfig("[Selected]\nMAC1=00:11:22:33:44:55\nModelID=HDX-331\n");
    ASSERT_TRUE(Start());
    HPTController& controller = m_app->m_controller;
    EXPECT_EQ(controller.m_selected->GetMAC1Text(), "00:11:22:33:44:55");
    EXPECT_EQ(m_app->GetSelectedModelID(), "HDX-331");
    EXPECT_FALSE(m_app->IsOlderModel());

    // The wizard's Start page gets a fresh copy of the selected record every
    // time it becomes current, whatever the wizard filled in before.
    HPTGUI* frame = m_app->GetMainFrame();
    frame->SelectPage(PAGE_START);
    NAS* first = controller.m_pending;
    ASSERT_NE(first, nullptr);
    first->SetAdminPassword("typed before");
    frame->SelectPage(PAGE_GENERAL);
    frame->SelectPage(PAGE_START);
    ASSERT_NE(controller.m_pending, nullptr);
    EXPECT_EQ(controller.m_pending->GetAdminPassword(), "");
    EXPECT_EQ(controller.m_pending->GetModelID(), "HDX-331");
}

TEST_F(Startup, AutoStartSwitchesTheSessionEntry)
{
    EXPECT_FALSE(IsAutoStartEnabled());
    EXPECT_TRUE(SetAutoStart(true));
    EXPECT_TRUE(IsAutoStartEnabled());
    wxString entry;
    ASSERT_TRUE(wxFFile(Home() + "/.config/autostart/HDK.desktop").ReadAll(&entry));
    // The entry starts this very program.
    EXPECT_NE(entry.Find("\nExec=" + GetProgramPath() + "\n"), wxNOT_FOUND) << entry;
    EXPECT_TRUE(SetAutoStart(false));
    EXPECT_FALSE(IsAutoStartEnabled());
}
