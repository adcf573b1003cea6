// Start-up sequence, configuration file, language choice, install folder and autostart.
#include "HPTApp.h"

#include <wx/config.h>
#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/fileconf.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/snglinst.h>
#include <wx/utils.h>

#include <algorithm>
#include <csignal>
#include <iostream>
#include <sys/stat.h>
#include <unistd.h>

#include "AutoStart.h"
#include "BrowserHandOver.h"
#include "HDKConfigWiz_CheckNet.h"
#include "HDKConfigWiz_GoSetup.h"
#include "HDKMainDlg.h"
#include "HDKTopologyDlg.h"
#include "BusyWait.h"
#include "HPTGUI.h"
#include "HPTInitNetworkDlg.h"
#include "HPTInstallDlg.h"
#include "HPTNotebook.h"
#include "MACText.h"
#include "OlderModels.h"
#include "OwnFile.h"
#include "PageId.h"
#include "PrivateFileConfig.h"

#include "Painting.h"
#include "ProgramPath.h"
#include "UserSettings.h"
#include "xFerryBucket.h"
#include "xFerryJobQueueDlg.h"

wxBEGIN_EVENT_TABLE(HPTApp, wxApp)
    EVT_END_SESSION(HPTApp::OnEndSession)
wxEND_EVENT_TABLE()

namespace {

// The languages the program offers, as the lookup of the toolkit's 2.9 series
// named them (its identifiers 44, 45, 56, 64, 78, 110, 156 and 176). That series
// gave each language one entry whose code carried the country ("fr_FR",
// "ja_JP", "en_GB") and whose name was plain ("Chinese (Simplified)"); the
// current toolkit has separate entries for these codes and names, so each of
// them is listed here with the language it stood for. Every other choice
// becomes English.
const struct
{
    int found;
    int language;
} ACCEPTED_LANGUAGES[] = {
    {wxLANGUAGE_CHINESE_SIMPLIFIED, wxLANGUAGE_CHINESE_SIMPLIFIED},
    {wxLANGUAGE_CHINESE_SIMPLIFIED_EXPLICIT, wxLANGUAGE_CHINESE_SIMPLIFIED},
    {wxLANGUAGE_CHINESE_TRADITIONAL, wxLANGUAGE_CHINESE_TRADITIONAL},
    {wxLANGUAGE_CHINESE_TRADITIONAL_EXPLICIT, wxLANGUAGE_CHINESE_TRADITIONAL},
    {wxLANGUAGE_ENGLISH, wxLANGUAGE_ENGLISH},
    {wxLANGUAGE_ENGLISH_UK, wxLANGUAGE_ENGLISH},
    {wxLANGUAGE_ENGLISH_DENMARK, wxLANGUAGE_ENGLISH_DENMARK},
    {wxLANGUAGE_FRENCH, wxLANGUAGE_FRENCH},
    {wxLANGUAGE_FRENCH_FRANCE, wxLANGUAGE_FRENCH},
    {wxLANGUAGE_JAPANESE, wxLANGUAGE_JAPANESE},
    {wxLANGUAGE_JAPANESE_JAPAN, wxLANGUAGE_JAPANESE},
    {wxLANGUAGE_RUSSIAN, wxLANGUAGE_RUSSIAN},
    {wxLANGUAGE_RUSSIAN_RUSSIA, wxLANGUAGE_RUSSIAN},
    {wxLANGUAGE_SPANISH, wxLANGUAGE_SPANISH},
    {wxLANGUAGE_SPANISH_SPAIN, wxLANGUAGE_SPANISH},
};

// The session ends by SIGTERM or SIGHUP; the toolkit calls this from its
// event loop on the GUI thread, never from inside the signal handler.
void OnSessionSignal(int)
{
    if (auto* app = dynamic_cast<HPTApp*>(g_App))
        app->EndSession();
}

} // namespace

HPTApp::HPTApp() = default;

HPTApp::~HPTApp()
{
    delete m_config;
    delete m_checker;
}

bool HPTApp::OnInit()
{
    if (!wxApp::OnInit())
        return false;
    SetSignalHandler(SIGTERM, OnSessionSignal);
    SetSignalHandler(SIGHUP, OnSessionSignal);
    return Startup();
}

bool HPTApp::Startup()
{
    // The log goes to standard error from here on, so that what the lock and
    // the data folder steps report is seen, never as a box of its own that
    // would stand before any window.
    delete wxLog::SetActiveTarget(new wxLogStream(&std::cerr));

    // A home that is read-only or full cannot take the lock: the program then
    // goes on without the check for another instance.
    m_checker = new wxSingleInstanceChecker();
    if (!m_checker->Create("__WX_HARBOR_DEPLOY_KIT__")) {
        wxLogWarning("The lock file in %s cannot be written: HDK starts without "
                     "checking for another running HDK.",
                     wxGetHomeDir());
        delete m_checker;
        m_checker = nullptr;
    } else if (m_checker->IsAnotherRunning()) {
        ShowMessage(_("Another HDK exists and is running."), _("Caution!"));
        return false;
    }
    g_App = this;
    if (!PrepareDataDir())
        return false;
    RemoveLeftovers();
    OpenConfig();
    if (!CheckInstallLocation())
        return false;
    RemoveInstallLeftovers();
    InitLanguage();

    delete wxLog::SetActiveTarget(new wxLogStream(&std::cerr));

    wxLocale::AddCatalogLookupPathPrefix("locale");
    if (!m_locale.Init(m_language))
        wxLogWarning("The locale initialization is failed.");
    if (!m_locale.AddCatalog("HDK"))
        wxLogError("Couldn't load the HDK catalog for locale file.");

    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    if (!wxImage::FindHandler(wxBITMAP_TYPE_GIF))
        wxImage::AddHandler(new wxGIFHandler);
    // The frame's icon file is read as an icon picture.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_ICO))
        wxImage::AddHandler(new wxICOHandler);

    m_mainFrame = new HPTGUI();

    m_controller.SetConfig(m_config);
    m_controller.m_blockingWait = &BusyWait::Mark;
    InitNetwork(m_controller);

    if (m_config->HasGroup("/Selected")) {
        RestoreSavedDevice();
        m_mainFrame->m_mainDlg->LayoutButtons();
        m_mainFrame->SelectPage(PAGE_MAIN);
    } else {
        m_mainFrame->SelectPage(PAGE_TOPOLOGY);
    }
    SetTopWindow(m_mainFrame);

    m_dropWindow = new xFerryBucket(m_mainFrame, m_config);
    m_dropWindow->AttachDropTarget(m_mainFrame->m_jobQueueDlg);
    if (ShowsDropWindowAlone()) {
        m_dropWindow->ShowWithEffect();
        m_mainFrame->Hide();
    } else {
        m_dropWindow->Hide();
        m_mainFrame->Show();
    }

    m_mainFrame->m_jobQueueDlg->LoadTasks();
    return true;
}

bool HPTApp::PrepareDataDir()
{
    m_dataDir = wxGetHomeDir() + wxFILE_SEP_PATH + "HDK";
    if (wxFileName::DirExists(m_dataDir))
        return true;
    if (wxFileName::Exists(m_dataDir)) {
        // A plain file stands where the folder goes: keep it under a new name.
        wxString aside = m_dataDir + ".moved";
        for (int n = 1; wxFileName::Exists(aside); ++n)
            aside = wxString::Format("%s.moved-%d", m_dataDir, n);
        if (!wxRenameFile(m_dataDir, aside, false)) {
            wxLogError("Cannot move the file %s out of the way of the data folder.", m_dataDir);
            return false;
        }
        wxLogWarning("The file %s stood where the data folder goes; it was moved to %s.", m_dataDir,
                     aside);
    }
    if (!wxMkdir(m_dataDir, 0755)) {
        wxLogError("Cannot create the data folder %s.", m_dataDir);
        ShowMessage(wxString::Format(_("Cannot create the data folder %s."), m_dataDir),
                    _("Warning"));
        return false;
    }
    return true;
}

void HPTApp::RemoveLeftovers()
{
    // An earlier run that ended abruptly can leave the copies of its files that were being
    // replaced (the configuration with its passwords, the drive letters, the upload list)
    // and pages with a login token. Without the lock another HDK may be writing them now:
    // then only those it cannot still be writing go.
    const bool anotherMayRun = m_checker == nullptr;
    OwnFile::RemoveTemporaries(std::string(m_dataDir.fn_str()), "", anotherMayRun ? 60 : 0);
    BrowserHandOver::RemoveLeftPages(m_dataDir, anotherMayRun);
}

void HPTApp::RemoveInstallLeftovers()
{
    // The install folder takes the firmware backups, each written through a temporary copy
    // that a run ended in the middle of a backup leaves behind. The lock covers only this
    // home, and a run from another home may share the folder: only a copy that nobody can
    // still be writing goes.
    OwnFile::RemoveTemporaries(std::string(wxGetCwd().fn_str()), "", 60);
}

void HPTApp::OpenConfig()
{
    // The file holds passwords: it is read and written only as a regular file of
    // its own, readable by its owner only; whatever else stands in its place is
    // moved aside (PrivateFileConfig).
    m_config = PrivateFileConfig::Open(m_dataDir + wxFILE_SEP_PATH + "HDK.conf");
    // Values are kept as users and devices gave them: a '$' in a share name or a
    // user name is not a variable to expand.
    m_config->SetExpandEnvVars(false);
}

bool HPTApp::CheckInstallLocation()
{
    const wxString programFolder = wxFileName(GetProgramPath()).GetPath();
    if (!programFolder.empty() && wxFileName::DirExists(programFolder + "/resource")) {
        wxSetWorkingDirectory(programFolder);
        return true;
    }
    wxString location;
    if (ReadInstallLocation(location) && wxFileName::DirExists(location + "/resource")) {
        wxSetWorkingDirectory(location);
        return true;
    }
    ShowMessage(_("The HDK program may be corrupted. Please re-install it."), _("Warning"));
    return false;
}

void HPTApp::InitLanguage()
{
    wxString text;
    int language = wxLANGUAGE_UNKNOWN;
    if (m_config->Read("/General/Language", &text)) {
        if (const wxLanguageInfo* info = wxLocale::FindLanguageInfo(text))
            language = info->Language;
    }
    bool accepted = false;
    for (const auto& entry : ACCEPTED_LANGUAGES) {
        if (entry.found == language) {
            language = entry.language;
            accepted = true;
            break;
        }
    }
    if (!accepted) {
        language = wxLANGUAGE_ENGLISH;
        text = "en";
    }
    m_language = language;
    m_config->Write("/General/Language", text);
    m_config->Flush();
}

void HPTApp::SelectPage(int pageId)
{
    if (m_mainFrame)
        m_mainFrame->SelectPage(pageId);
}

wxTopLevelWindow* HPTApp::GetDropWindow() const
{
    return m_dropWindow.get();
}

void HPTApp::OpenDeviceShares(wxCommandEvent& event)
{
    if (m_mainFrame && m_mainFrame->m_mainDlg)
        m_mainFrame->m_mainDlg->OnButtonDirectory(event);
}

void HPTApp::OpenOlderInstall(NAS* device)
{
    if (!m_mainFrame)
        return;
    m_mainFrame->m_initNetworkDlg->SetDevice(device);
    ShowPageTitle(_("Network Configuration"));
    SelectPage(PAGE_INIT_NETWORK);
}

void HPTApp::ShowPageTitle(const wxString& title)
{
    if (m_mainFrame)
        m_mainFrame->SetHeaderTitle(title);
}

bool HPTApp::ShowsDropWindowAlone() const
{
    const bool olderSaved = m_config->HasGroup("/Selected") && IsOlderModel();
    return HasXFerryUser() && !olderSaved;
}

void HPTApp::RestoreSavedDevice()
{
    wxString mac, model;
    m_config->Read("/Selected/MAC1", &mac);
    m_config->Read("/Selected/ModelID", &model);

    wxString xferryMAC;
    if (m_config->Read("/xFerry/MAC", &xferryMAC) && xferryMAC != mac) {
        // The saved xFerry login belongs to another device.
        for (const char* key : {"/xFerry/Username", "/xFerry/Password", "/xFerry/RememberMe",
                                "/xFerry/MAC", "/xFerry/IP", "/xFerry/Port", "/xFerry/ShareList"})
            m_config->DeleteEntry(key, true);
        m_config->Flush();
    }

    // A MAC text that is not six two-digit numbers leaves the record's MAC as it is.
    unsigned char bytes[6];
    if (ParseMACText(mac, bytes))
        std::copy(bytes, bytes + 6, Selected().m_mac1.begin());
    Selected().m_modelID = model;
    if (IsOlderModel())
        m_controller.SendDiscover();
    else
        m_controller.SendGetConfig();
    if (m_startupPauseMs > 0)
        wxMilliSleep(m_startupPauseMs);
}

namespace {

// The end of the session while a start-up message is shown: nothing has been
// changed yet that would need saving, and the toolkit's message box would not
// return for it, so the program ends at once.
void EndAtOnce(int)
{
    _exit(0);
}

} // namespace

void HPTApp::ShowMessage(const wxString& text, const wxString& caption)
{
    struct sigaction endAtOnce = {};
    endAtOnce.sa_handler = EndAtOnce;
    sigemptyset(&endAtOnce.sa_mask);
    struct sigaction term = {}, hup = {};
    sigaction(SIGTERM, &endAtOnce, &term);
    sigaction(SIGHUP, &endAtOnce, &hup);
    wxMessageBox(text, caption, wxOK | wxICON_INFORMATION);
    sigaction(SIGTERM, &term, nullptr);
    sigaction(SIGHUP, &hup, nullptr);
}

void HPTApp::OnEndSession(wxCloseEvent&)
{
    EndSession();
}

void HPTApp::EndSession()
{
    // A pop-up open now runs a loop of its own inside the main loop, and the
    // main loop can only be ended while it is the active one: end the pop-ups
    // as if cancelled, and come back once their loops have returned.
    for (wxWindow* window : wxTopLevelWindows) {
        auto* dialog = wxDynamicCast(window, wxDialog);
        if (dialog && dialog->IsModal())
            dialog->EndModal(wxID_CANCEL);
    }
    if (!m_mainLoop || wxEventLoopBase::GetActive() == m_mainLoop) {
        ExitMainLoop();
        return;
    }
    if (!m_sessionEndTimer) {
        m_sessionEndTimer = std::make_unique<wxTimer>();
        m_sessionEndTimer->Bind(wxEVT_TIMER, [this](wxTimerEvent&) { EndSession(); });
    }
    m_sessionEndTimer->StartOnce(20);
}

int HPTApp::OnExit()
{
    m_sessionEndTimer.reset();
    // Windows that save their state to the configuration (the drop window's
    // position) go first, while the configuration still exists.
    // The pages go with the windows; the frame disconnects them from the controller.
    DeletePendingObjects();
    delete m_dropWindow.get();
    while (!wxTopLevelWindows.empty())
        delete wxTopLevelWindows.GetFirst()->GetData();
    m_mainFrame = nullptr;
    BrowserHandOver::RemoveWaitingPages();
    m_controller.SetConfig(nullptr);
    if (m_config) {
        m_config->Flush();
        delete m_config;
        m_config = nullptr;
    }
    return 0;
}

bool IsAutoStartEnabled()
{
    return IsAutoStartEntryPresent();
}

bool SetAutoStart(bool on)
{
    // Linux starts the program itself, wherever the working folder is.
    if (on)
        WriteAutoStartEntry(GetProgramPath());
    else
        RemoveAutoStartEntry();
    return true;
}
