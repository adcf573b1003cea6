// The wizard login page: an Auth request with the typed login, and a wait for its result.
#include "HDKConfigWiz_Start.h"

#include <wx/bmpbuttn.h>
#include <wx/dcclient.h>
#include <wx/intl.h>
#include <wx/textctrl.h>

#include "ContestWarning.h"
#include "HPTAppBase.h"
#include "Keyboard.h"
#include "NAS.h"
#include "PageFont.h"
#include "PageId.h"
#include "Pictures.h"
#include "WizardPages.h"

// Timer events from m_timer go to OnTimer, which polls the answer to the Auth request that OnNext
// sent.
wxBEGIN_EVENT_TABLE(HDKConfigWiz_Start, HDKWizardPage)
    EVT_TIMER(ID_START_TIMER, HDKConfigWiz_Start::OnTimer)
wxEND_EVENT_TABLE()

namespace {

// The warning for each answer of the device that ends the wait without a login.
const struct
{
    // Any result not listed here gets the general refusal message in OnTimer.
    int result;
    const char* message;
} g_LoginFailures[] = {
    {AUTH_NO_SUCH_USER, wxTRANSLATE("No such user.")},
    {AUTH_BAD_PASSWORD, wxTRANSLATE("Incorrect password.")},
};

} // namespace

// m_wait takes the address of m_timer. The header declares m_timer before m_wait, so the timer is
// constructed first.
HDKConfigWiz_Start::HDKConfigWiz_Start(wxWindow* parent)
    : HDKWizardPage(parent, ID_START_PAGE, PAGE_START), m_timer(this, ID_START_TIMER),
      m_wait(&m_timer)
{
    m_warningPicture = LoadPicture("resource/i_warning.png");
    m_user = new wxTextCtrl(this, wxID_ANY, "", wxPoint(124, 122), wxSize(131, 21));
    m_password =
        new wxTextCtrl(this, wxID_ANY, "", wxPoint(124, 148), wxSize(131, 21), wxTE_PASSWORD);
    m_title = _("Initialization Wizard");
    m_subtitle = _("Welcome");
    m_description = _("If the NAS is still using the default password, you can find it in the "
                      "Quick Start Guide.");
    m_backButton->Hide();
}

void HDKConfigWiz_Start::Clear()
{
    m_user->Clear();
    m_password->Clear();
}

void HDKConfigWiz_Start::EndWait()
{
    m_wait.Stop();
    m_nextButton->Enable();
}

void HDKConfigWiz_Start::OnNext(wxCommandEvent&)
{
    const wxString user = m_user->GetValue();
    const wxString password = m_password->GetValue();
    if (user.empty() || password.empty()) {
        ShowWarning(this, _("Please input username and password."));
        return;
    }
    if (WarnIfContested(this))
        return;
    HPTController& controller = g_App->m_controller;
    // Both the current and the new admin password take the typed one, so the new password equals
    // the login until a later step changes it.
    g_App->Pending().SetAdminPassword(password);
    g_App->Pending().SetNewAdminPassword(password);
    // Next stays disabled until the wait ends. Every path out of OnTimer that ends the wait
    // enables it again.
    m_nextButton->Disable();
    // Pending before the request leaves, so no earlier answer can count for this one.
    g_App->Selected().m_result = AUTH_PENDING;
    controller.SendAuth(user, password, false, false);
    // Each tick of m_timer uses up one of START_WAIT_TICKS while the answer is still AUTH_PENDING.
    m_wait.Arm(START_WAIT_TICKS);
}

void HDKConfigWiz_Start::OnTimer(wxTimerEvent&)
{
    // Ticks that arrive after the wait has stopped do nothing.
    if (!m_wait.IsWaiting())
        return;
    // Left through the main frame while waiting: the answer no longer concerns anyone.
    if (!IsCurrentPage()) {
        EndWait();
        return;
    }
    // Any value other than AUTH_PENDING means an answer arrived for the request sent in OnNext.
    const int result = g_App->Selected().m_result;
    if (result == AUTH_OK) {
        m_wait.Stop();
        FollowRoute(WIZ_SUCCESS);
        m_nextButton->Enable();
        return;
    }
    if (result == AUTH_PENDING) {
        // Tick is true once the armed ticks are used up. Until then the page keeps polling
        // silently.
        if (!m_wait.Tick())
            return;
        ShowWarning(this, _("The NAS is not responding. Please check on it."));
        m_nextButton->Enable();
        return;
    }
    // The answer is known but is not AUTH_OK. For example, AUTH_NO_SUCH_USER replaces this text
    // with "No such user.".
    wxString message = _("The NAS refused the login. Please try again.");
    for (const auto& failure : g_LoginFailures)
        if (failure.result == result)
            message = wxGetTranslation(failure.message);
    m_wait.Stop();
    ShowWarning(this, message);
    m_nextButton->Enable();
    // Only a wrong password selects the password field for retyping. The username is kept.
    if (result == AUTH_BAD_PASSWORD)
        SelectForRetyping(m_password);
}

void HDKConfigWiz_Start::OnExit(wxCommandEvent&)
{
    // The wait ends before leaving, so no later tick acts on a login the user walked away from.
    EndWait();
    FollowRoute(WIZ_EXIT);
}

void HDKConfigWiz_Start::PaintPage(wxDC& dc)
{
    HDKPageBase::PaintPage(dc);
    const wxFont font = PageFont(10);
    DrawTextInRect(_("Username:"), wxRect(28, 122 + PAGE_TOP + 2, 94, 20), font, *wxBLACK);
    DrawTextInRect(_("Password:"), wxRect(28, 148 + PAGE_TOP + 2, 94, 20), font, *wxBLACK);
    DrawTextInRect(_("All data on disk(s) will be erased."),
                   wxRect(58, 207 + PAGE_TOP + 4, 400, 20), font, *wxRED);
    // If the picture failed to load, the red warning text is still drawn without it.
    if (m_warningPicture.IsOk())
        dc.DrawBitmap(m_warningPicture, 28, 207, true);
}

void HDKConfigWiz_Start::OnPageShown()
{
    // The pending record starts over from the selected device each time the page is shown.
    g_App->m_controller.SnapshotSelected();
    EndWait(); // a wait of an earlier run never answers this one
    Clear();
}
