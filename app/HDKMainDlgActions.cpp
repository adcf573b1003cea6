// Device page: what its function buttons do with the selected device.
#include "HDKMainDlg.h"

#include <wx/fileconf.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

#include "BrowserHandOver.h"
#include "BusyWait.h"
#include "ContestWarning.h"
#include "DesktopOpen.h"
#include "HDKConfigDlg.h"
#include "HDKPopWinLogin.h"
#include "HDKPopWinLoginAuth.h"
#include "HDKPopWinWarning.h"
#include "HPTApp.h"
#include "HPTGUI.h"
#include "HandOverURL.h"
#include "LaunchTarget.h"
#include "NAS.h"
#include "DriveMapping.h"
#include "PageId.h"
#include "ShareQueryDlg.h"
#include "StoredLogin.h"
#include "WebLogin.h"

// Empty by default, so OpenBrowser falls back to the desktop opener.
std::function<bool(const wxString&)> HDKMainDlg::s_openBrowser;

namespace {

HPTApp& App()
{
    // Assumes the application object is an HPTApp; the cast is not checked.
    return *static_cast<HPTApp*>(g_App);
}

// Marks the page busy while a handler runs, so a click handled while one of its pop-ups is
// open starts no second action (the release comes after the events queued meanwhile). The
// clicks made during the web login's blocking wait are dropped by its BusyWait.
class ActionGuard
{
public:
    // Only the guard that finds the flag clear owns it. A guard made while another action holds
    // the flag changes nothing and never clears it, and its handler returns on Entered.
    ActionGuard(wxEvtHandler* page, bool& busy) : m_page(page), m_busy(busy), m_owner(!busy)
    {
        m_busy = true;
    }
    ~ActionGuard()
    {
        if (m_owner) {
            bool* busy = &m_busy;
            // The pointer refers to the page's own member, and the call is queued on that same
            // page, so the flag it clears belongs to the page that queued it.
            m_page->CallAfter([busy] { *busy = false; });
        }
    }
    bool Entered() const { return m_owner; }

private:
    wxEvtHandler* m_page;
    bool& m_busy;
    bool m_owner;
};

// Shows the device's address problem instead of handing the text to a launcher.
void RefuseAddress(wxWindow* parent)
{
    HDKPopWinWarning warning(parent, _("The device reported an address that cannot be opened."));
    warning.ShowModal();
}

// The device's web address and web port, as the browser and the web login need them;
// false after a warning when the device reported what cannot be used.
bool CheckWebAddress(wxWindow* parent, const NAS& rec)
{
    // The address and the port are both checked, because the browser URL and the web login each
    // need one. A port that WebPortNumber turns into 0 counts as unusable.
    if (!IsSafeWebURL(rec.GetURL())) {
        RefuseAddress(parent);
        return false;
    }
    if (WebPortNumber(rec.GetWebPort()) == 0) {
        HDKPopWinWarning warning(
            parent,
            wxString::Format(_("The device reported a web port that cannot be used: \"%s\"."),
                             rec.GetWebPort()));
        warning.ShowModal();
        return false;
    }
    return true;
}

} // namespace

bool CheckVolume(wxWindow* parent, const NAS& device)
{
    // Only the exact text "0" means there is no volume. Any other text passes, an empty one
    // included.
    if (device.GetTotalVolSize() != "0")
        return true;
    HDKPopWinWarning warning(
        parent, _("There is no volume in this NAS. Maybe it has not been initialized."));
    warning.ShowModal();
    return false;
}

void HDKMainDlg::OnButtonXFerry(wxCommandEvent&)
{
    ActionGuard guard(this, m_actionRunning);
    NAS& rec = Selected();
    // The guard is built before any check, so a second click returns at once, before a contest
    // warning could open another pop-up.
    if (!guard.Entered() || WarnIfContested(this))
        return;
    if (!CheckVolume(this, rec)) {
        // With no volume, the user is sent back to the start page.
        SelectPage(PAGE_START);
        return;
    }
    wxFileConfig& config = *App().GetConfig();
    // The account is read from the group that ChooseImporterLoginGroup picks, but it is always
    // written back to the xFerry group.
    StoredLogin login = ReadStoredLogin(config, ChooseImporterLoginGroup(config));
    HDKPopWinLoginAuth popup(this, rec.GetModelID() + _(" Login"), 1, 1,
                             LOGIN_SHOW_USER | LOGIN_SHOW_PASSWORD | LOGIN_SHOW_REMEMBER,
                             &login.user, &login.password, &login.remember, nullptr);
    // Any result other than 0 from the login pop-up counts as cancelled, and nothing is saved.
    if (popup.ShowModal() != 0)
        return;

    WriteStoredLogin(config, LoginGroup::XFerry, login);
    config.Write("/xFerry/MAC", rec.GetMAC1Text());
    config.Write("/xFerry/IP", rec.GetIP1());
    config.Write("/xFerry/Port", long(rec.m_ftpPort));
    const wxArrayString shares = rec.GetShares();
    // Each share is followed by ";", so shares "a" and "b" give "a;b;". With no shares, the stored
    // list is left as it was.
    if (!shares.empty()) {
        wxString list;
        for (const wxString& share : shares)
            list += share + ";";
        config.Write("/xFerry/ShareList", list);
    }
    // The settings are written out before the drop window and the job list page appear.
    config.Flush(false);
    if (wxTopLevelWindow* drop = App().GetDropWindow())
        drop->ShowWithEffect(wxSHOW_EFFECT_BLEND);
    SelectPage(PAGE_JOB_LIST);
}

void HDKMainDlg::OpenWebPage(const wxString& location, bool logUser)
{
    ActionGuard guard(this, m_actionRunning);
    NAS& rec = Selected();
    if (!guard.Entered() || WarnIfContested(this))
        return;
    if (!CheckWebAddress(this, rec))
        return;
    wxFileConfig& config = *App().GetConfig();
    StoredLogin login = ReadStoredLogin(config, LoginGroup::Web);
    const wxString ip = rec.GetIP1();
    const uint16_t port = WebPortNumber(rec.GetWebPort());
    HDKPopWinLogin popup(this, rec.GetModelID() + _(" Web Login"),
                         LOGIN_SHOW_USER | LOGIN_SHOW_PASSWORD | LOGIN_SHOW_REMEMBER, &login.user,
                         &login.password, &login.remember, nullptr);
    // Another host may have answered as the device while the account was typed.
    if (popup.ShowModal() != 0 || WarnIfContested(this))
        return;

    wxString token;
    {
        BusyWait busy;
        token = WebLogin(ip, login.user, login.password, port);
    }
    // The token is stored on the record even when it is empty, replacing any earlier one.
    rec.SetAuthToken(token);
    // Only the media button passes true, so only that action logs the user name. The URL is logged
    // masked either way.
    if (logUser)
        wxLogMessage("web: username=(%s)", login.user);
    WriteStoredLogin(config, LoginGroup::Web, login);
    config.Flush(false);

    // The record may have been answered for anew during the wait.
    if (!CheckWebAddress(this, rec))
        return;
    const wxString url = BuildHandOverURL(rec, token, location);
    wxLogMessage("url=(%s)", MaskHandOverURL(url));
    // Without a token there is nothing to hide, so the address itself goes to the browser.
    if (token.empty()) {
        OpenBrowser(url);
        return;
    }
    // The token would be in the browser's arguments, which every local user can read: the
    // browser opens a private page that forwards to the address instead.
    const wxString page = BrowserHandOver::WritePage(url, App().GetDataDir());
    // An empty path means no page was written, and nothing is opened.
    if (page.empty())
        return;
    OpenBrowser(page);
    // The forwarding page is deleted after BrowserHandOver::s_keepSeconds, so it does not stay on
    // disk.
    BrowserHandOver::RemoveLater(page, BrowserHandOver::s_keepSeconds);
}

void HDKMainDlg::OpenBrowser(const wxString& url)
{
    // A test hook, when set, takes the address instead of the desktop opener, and its result is
    // ignored.
    if (s_openBrowser)
        s_openBrowser(url);
    else
        OpenOrWarn(this, url, DesktopTarget::Browser);
}

void HDKMainDlg::OnButtonMedia(wxCommandEvent&)
{
    OpenWebPage(MEDIA_LOCATION, true);
}

void HDKMainDlg::OnButtonManage(wxCommandEvent&)
{
    NAS& rec = Selected();
    // Older models skip both the guard and the web login: the device's own URL is opened directly,
    // or refused if unsafe. This path only reads m_actionRunning, so it yields to a running action
    // but never marks one itself.
    if (SelectedIsOlder()) {
        if (m_actionRunning || WarnIfContested(this))
            return;
        if (IsSafeWebURL(rec.GetURL()))
            OpenBrowser(rec.GetURL());
        else
            RefuseAddress(this);
        return;
    }
    OpenWebPage(MANAGE_LOCATION, false);
}

void HDKMainDlg::OnButtonDrive(wxCommandEvent&)
{
    ActionGuard guard(this, m_actionRunning);
    NAS& rec = Selected();
    if (!guard.Entered() || WarnIfContested(this))
        return;
    // Older models get no login here, only a share name. The name must be a single name without
    // "/" or "\" before it becomes a file-manager address.
    if (SelectedIsOlder()) {
        ShareQueryDlg prompt;
        // Unlike the login pop-ups, a result of 0 from the share prompt counts as cancelled.
        if (prompt.ShowModal() == 0)
            return;
        // The file manager asks for the drive's credentials itself.
        const wxString share = prompt.GetShare();
        if (!IsSafeShareText(share)) {
            HDKPopWinWarning warning(
                this, wxString::Format(_("\"%s\" is not a share name: a share name is one name, "
                                         "without \"/\" or \"\\\"."),
                                       share));
            warning.ShowModal();
            return;
        }
        const wxString uri = DeviceShareURI(rec.GetWebHost(), share);
        if (uri.empty()) {
            RefuseAddress(this);
            return;
        }
        OpenOrWarn(this, uri, DesktopTarget::FileManager);
        return;
    }
    if (!CheckVolume(this, rec)) {
        SelectPage(PAGE_START);
        return;
    }
    wxFileConfig& config = *App().GetConfig();
    StoredLogin login = ReadStoredLogin(config, LoginGroup::Mount);
    // Newer models log in with a guest choice. The account is saved to the Mount group and the
    // mount page is shown.
    HDKPopWinLoginAuth popup(this, rec.GetModelID() + _(" Login"), 1, 0,
                             LOGIN_SHOW_USER | LOGIN_SHOW_PASSWORD | LOGIN_SHOW_REMEMBER |
                                 LOGIN_SHOW_GUEST,
                             &login.user, &login.password, &login.remember, &login.guest);
    if (popup.ShowModal() != 0)
        return;
    WriteStoredLogin(config, LoginGroup::Mount, login);
    config.Flush(false);
    SelectPage(PAGE_MOUNT_DRIVE);
}

void HDKMainDlg::OnButtonDirectory(wxCommandEvent&)
{
    ActionGuard guard(this, m_actionRunning);
    NAS& rec = Selected();
    if (!guard.Entered() || WarnIfContested(this))
        return;
    const bool older = SelectedIsOlder();
    wxFileConfig& config = *App().GetConfig();
    StoredLogin login;
    // Only newer models ask for an account. On older ones a default StoredLogin is used for
    // reconnecting and mapping, and nothing is saved.
    if (!older) {
        login = ReadStoredLogin(config, LoginGroup::Mount);
        HDKPopWinLoginAuth popup(this, rec.GetModelID() + _(" Login"), 0, 0,
                                 LOGIN_SHOW_USER | LOGIN_SHOW_PASSWORD | LOGIN_SHOW_REMEMBER |
                                     LOGIN_SHOW_GUEST,
                                 &login.user, &login.password, &login.remember, &login.guest);
        if (popup.ShowModal() != 0)
            return;
    }
    const wxString host = rec.GetWebHost();
    const wxString uri = DeviceRootURI(host);
    if (uri.empty()) {
        RefuseAddress(this);
        return;
    }
    // The steps run in this order: reconnect, map, open. The account is saved only afterwards, and
    // only when it was asked for.
    ReconnectHostDrives(host, wxString(), login.user, login.password);
    MapNetworkDrive(wxString(), _("\\\\") + host, login.user, login.password);
    OpenOrWarn(this, uri, DesktopTarget::FileManager);
    if (!older) {
        WriteStoredLogin(config, LoginGroup::Mount, login);
        config.Flush(false);
    }
}

void HDKMainDlg::OnButtonWizard(wxCommandEvent&)
{
    if (!WarnIfContested(this))
        SelectPage(PAGE_START);
}

void HDKMainDlg::OnButtonDiscovery(wxCommandEvent&)
{
    // Discovery checks nothing, not even a contest, so it stays available in every state.
    SelectPage(PAGE_TOPOLOGY);
}

void HDKMainDlg::OnButtonConfig(wxCommandEvent&)
{
    // An uninitialised HDX310 is installed by the older install chain instead.
    if (WarnIfContested(this) || OpenOlderInstall())
        return;
    // The selected record is snapshotted before the configuration dialog loads from the device and
    // the page is shown.
    App().m_controller.SnapshotSelected();
    if (HPTGUI* frame = App().GetMainFrame())
        frame->m_configDlg->LoadFromDevice();
    SelectPage(PAGE_CONFIGURATION);
}
