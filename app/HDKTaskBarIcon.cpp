/*
 * Tray icon behaviour: the right-click menu is rebuilt for each popup from the application's
 * current state (whether the main frame is shown and on which page, older model, xFerry user, drop
 * window state), and each menu id or left press goes to a handler that shows, hides or restores
 * the main frame and the drop window. Every window is reached through App(), and the frame or drop
 * window may be null, so each handler checks before use.
 */
#include "HDKTaskBarIcon.h"

#include <wx/fileconf.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/toplevel.h>

#include "HDKConfigWiz_GoSetup.h"
#include "HPTApp.h"
#include "HPTGUI.h"
#include "HPTNotebook.h"
#include "NAS.h"
#include "PageId.h"

#ifndef HDK_VERSION
// Used in the About text when the build defines no version of its own.
#define HDK_VERSION "1.0"
#endif

wxBEGIN_EVENT_TABLE(HDKTaskBarIcon, wxTaskBarIcon)
    // GTK reports a left click on the tray icon as a button press only.
    EVT_TASKBAR_LEFT_DOWN(HDKTaskBarIcon::OnLeftUp)
    EVT_MENU(ID_MENU_HIDE_MAIN, HDKTaskBarIcon::OnHideMain)
    EVT_MENU(ID_MENU_TOGGLE_XFERRY, HDKTaskBarIcon::OnToggleXFerry)
    EVT_MENU(ID_MENU_SHOW_MAIN, HDKTaskBarIcon::OnShowMain)
    EVT_MENU(ID_MENU_AUTOSTART, HDKTaskBarIcon::OnAutoStart)
    EVT_MENU(ID_MENU_STAY_ON_TOP, HDKTaskBarIcon::OnStayOnTop)
    EVT_MENU(ID_MENU_ABOUT, HDKTaskBarIcon::OnAbout)
    EVT_MENU(ID_MENU_EXIT, HDKTaskBarIcon::OnExit)
wxEND_EVENT_TABLE()

namespace {

HPTApp& App()
{
    // The cast does not check the type: g_App must point to the HPTApp before any tray event
    // arrives.
    return *static_cast<HPTApp*>(g_App);
}

bool DropWindowShown()
{
    wxTopLevelWindow* drop = App().GetDropWindow();
    // A minimised drop window counts as hidden, so the toggle shows it again instead of hiding it.
    return drop && drop->IsShown() && !drop->IsIconized();
}

// Shows the main frame and brings it back when it is minimised.
void ShowMainFrame()
{
    HPTGUI* frame = App().GetMainFrame();
    if (!frame)
        return;
    frame->Show();
    if (frame->IsIconized())
        frame->Restore();
}

void ShowDropWindow()
{
    wxTopLevelWindow* drop = App().GetDropWindow();
    if (!drop)
        return;
    drop->ShowWithEffect(wxSHOW_EFFECT_BLEND);
    drop->SetFocus();
}

} // namespace

HDKTaskBarIcon::HDKTaskBarIcon() = default;

wxMenu* HDKTaskBarIcon::CreatePopupMenu()
{
    // The selected device's hostname titles the menu; the toolkit deletes the menu after the
    // popup.
    auto* menu = new wxMenu(App().Selected().GetHostname());
    const bool older = App().IsOlderModel();
    HPTGUI* frame = App().GetMainFrame();
    const bool frameShown = frame && frame->IsShown();

    // The entry is left out only when the frame is up and already on PAGE_MAIN; for older models
    // the separator follows it because the block below is skipped.
    if (!(frameShown && frame->m_notebook->GetCurrentPageId() == PAGE_MAIN)) {
        menu->Append(ID_MENU_SHOW_MAIN, _("Show Main Screen"));
        if (older)
            menu->AppendSeparator();
    }
    if (!older) {
        // One id for both labels: OnHideMain hides a shown frame, otherwise opens it on the job
        // list.
        menu->Append(ID_MENU_HIDE_MAIN,
                     frameShown ? _("Hide Harbor Deploy Kit") : _("Show File Importer Status"));
        menu->AppendSeparator();
        if (App().HasXFerryUser()) {
            menu->Append(ID_MENU_TOGGLE_XFERRY,
                         DropWindowShown() ? _("Hide xFerry") : _("Show xFerry"));
            menu->AppendSeparator();
        }
        menu->AppendCheckItem(ID_MENU_AUTOSTART, _("Enable xFerry when system starts up"))
            ->Check(IsAutoStartEnabled());
        wxTopLevelWindow* drop = App().GetDropWindow();
        menu->AppendCheckItem(ID_MENU_STAY_ON_TOP, _("xFerry stays on top"))
            ->Check(drop && drop->HasFlag(wxSTAY_ON_TOP));
        menu->AppendSeparator();
    }
    menu->Append(ID_MENU_ABOUT, _("About"));
    menu->Append(ID_MENU_EXIT, _("Exit"));
    if (frame && frame->m_goSetupPage->IsApplying())
        menu->Enable(ID_MENU_EXIT, false); // the wizard is applying settings
    return menu;
}

void HDKTaskBarIcon::OnLeftUp(wxTaskBarIconEvent&)
{
    // With an xFerry user, a left press brings up the drop window and the job list page; the frame
    // is shown either way.
    if (App().HasXFerryUser()) {
        ShowDropWindow();
        if (HPTGUI* frame = App().GetMainFrame())
            frame->SelectPage(PAGE_JOB_LIST);
    }
    ShowMainFrame();
}

void HDKTaskBarIcon::OnShowMain(wxCommandEvent&)
{
    if (HPTGUI* frame = App().GetMainFrame())
        frame->SelectPage(PAGE_MAIN);
    ShowMainFrame();
}

void HDKTaskBarIcon::OnHideMain(wxCommandEvent&)
{
    HPTGUI* frame = App().GetMainFrame();
    if (!frame)
        return;
    if (frame->IsShown()) {
        frame->Hide();
        return;
    }
    // Reached only when the frame is hidden, matching the "Show File Importer Status" label.
    frame->SelectPage(PAGE_JOB_LIST);
    ShowMainFrame();
}

void HDKTaskBarIcon::OnToggleXFerry(wxCommandEvent&)
{
    wxTopLevelWindow* drop = App().GetDropWindow();
    if (!drop)
        return;
    if (DropWindowShown()) {
        drop->HideWithEffect(wxSHOW_EFFECT_BLEND);
        return;
    }
    ShowDropWindow();
    HPTGUI* frame = App().GetMainFrame();
    if (frame && frame->IsShown())
        frame->Show();
    if (frame && frame->IsIconized())
        frame->Restore();
}

void HDKTaskBarIcon::OnAutoStart(wxCommandEvent&)
{
    // The current state is read from the autostart entry, not from the menu's check mark.
    SetAutoStart(!IsAutoStartEnabled());
}

void HDKTaskBarIcon::OnStayOnTop(wxCommandEvent&)
{
    wxTopLevelWindow* drop = App().GetDropWindow();
    if (!drop)
        return;
    // Toggling flips the current style, so the check mark built in CreatePopupMenu stays in step
    // with HasFlag.
    drop->ToggleWindowStyle(wxSTAY_ON_TOP);
    if (wxFileConfig* config = App().GetConfig()) {
        // The value written is read back from the window after the toggle, not assumed.
        config->Write("/xFerry/StayOnTop", drop->HasFlag(wxSTAY_ON_TOP));
        config->Flush(false);
    }
}

wxString HDKTaskBarIcon::AboutText()
{
    return wxString::Format(_("Kelvo Harbor Deploy Kit\nVersion %s\n"
                              "Finds the Kelvo NAS devices on your network and sets them up."),
                            HDK_VERSION);
}

void HDKTaskBarIcon::OnAbout(wxCommandEvent&)
{
    wxMessageDialog dialog(nullptr, AboutText(), _("About"), wxOK | wxICON_INFORMATION);
    dialog.ShowModal();
}

void HDKTaskBarIcon::OnExit(wxCommandEvent&)
{
    // Closes the drop window before the main frame; either may be absent.
    if (wxTopLevelWindow* drop = App().GetDropWindow())
        drop->Close();
    if (HPTGUI* frame = App().GetMainFrame())
        frame->Close();
}
