// The wizard's apply page: waits for the device to apply the settings, shows its progress and
// maps the chosen shares when it is done.
#include "HDKConfigWiz_GoSetup.h"

#include <wx/bmpbuttn.h>
#include <wx/dcclient.h>
#include <wx/fileconf.h>
#include "ContestWarning.h"
#include "HDKGauge.h"
#include <wx/intl.h>

#include <algorithm>

#include "DriveMapping.h"
#include "HDKConfigWiz_Final.h"
#include "HDKConfigWiz_Mount.h"
#include "HPTAppBase.h"
#include "NAS.h"
#include "PageFont.h"
#include "PageId.h"
#include "StoredPassword.h"
#include "WizardApply.h"
#include "WizardDrives.h"
#include "WizardPages.h"

wxBEGIN_EVENT_TABLE(HDKConfigWiz_GoSetup, HDKWizardPage)
    EVT_TIMER(ID_GOSETUP_TIMER, HDKConfigWiz_GoSetup::OnTimer)
wxEND_EVENT_TABLE()

HDKConfigWiz_GoSetup::HDKConfigWiz_GoSetup(wxWindow* parent)
    : HDKWizardPage(parent, ID_GOSETUP_PAGE, PAGE_GOSETUP), m_timer(this, ID_GOSETUP_TIMER)
{
    m_title = _("Initialization Wizard");
    m_subtitle = _("Setting the NAS");
    m_description = _("The wizard is configuring the NAS. It might take a few minutes to finish. "
                      "Please wait.");
    // The gauge runs from 0 to 100, so the value set on it is a percentage.
    m_gauge = new HDKGauge(this, ID_GOSETUP_GAUGE, 100, wxPoint(166, 180), wxSize(443, 35));
    m_gauge->SetValue(0);
    HidePageButtons();
}

void HDKConfigWiz_GoSetup::Arm()
{
    // The gauge goes back to 0 on each new run, before the wait starts.
    m_gauge->SetValue(0);
    m_wait.Arm(GOSETUP_WAIT_TICKS);
}

void HDKConfigWiz_GoSetup::SetGauge(int percent)
{
    // Values outside 0..100 are clamped; for example, 130 gives 100 and -5 gives 0. The page then
    // repaints, so the drawn percentage follows the gauge.
    m_gauge->SetValue(std::max(0, std::min(100, percent)));
    Refresh(true, nullptr);
}

void HDKConfigWiz_GoSetup::SetStatusText(const wxString& text)
{
    m_statusText = text;
    Refresh(true, nullptr);
}

void HDKConfigWiz_GoSetup::ResetTicks()
{
    // Progress from the controller restarts the silent count. The time limit therefore counts
    // seconds without news, not the whole apply.
    m_wait.ResetCount();
}

bool HDKConfigWiz_GoSetup::IsApplying() const
{
    return IsCurrentPage();
}

void HDKConfigWiz_GoSetup::OnTimer(wxTimerEvent&)
{
    // Timer ticks that come with no wait running, before Arm or after Stop or Disarm, are ignored.
    if (!m_wait.IsWaiting())
        return;
    wxString message;
    switch (JudgeWizResult(g_App->Selected().m_result, message)) {
    case WIZ_OUTCOME_WAITING:
        // When Tick reports that the wait has run out, the user is warned. The page is not left
        // here.
        if (m_wait.Tick()) {
            ShowWarning(this, _("The NAS is not responding. Please check on it."));
        }
        return;
    case WIZ_OUTCOME_DONE:
        m_wait.Stop();
        // The stored mount password is replaced by the new admin password only if the stored mount
        // user is admin. It is stored encoded.
        if (wxFileConfig* config = g_App->GetConfig())
            if (config->Read("/Mount/Username", wxString()) == "admin")
                config->Write("/Mount/Password",
                              EncodeStoredPassword(g_App->Pending().GetNewAdminPassword()));
        // Drives are mapped before the final page is told the outcome and shown.
        MapDrives();
        ShowOutcome(true);
        FollowRoute(WIZ_SUCCESS);
        return;
    case WIZ_OUTCOME_FAILED: {
        m_wait.Stop();
        // The failure message comes from judging the record's result.
        ShowWarning(this, message);
        ShowOutcome(false);
        FollowRoute(WIZ_FAILURE);
        return;
    }
    }
}

void HDKConfigWiz_GoSetup::ShowOutcome(bool applied)
{
    if (auto* finalPage = FindPage<HDKConfigWiz_Final>(m_notebook, PAGE_FINAL))
        finalPage->ShowOutcome(applied);
}

void HDKConfigWiz_GoSetup::MapDrives()
{
    // A contested device skips all drive mapping, but the outcome still counts as a success.
    if (WarnIfContested(this))
        return;
    const wxString ip = g_App->Selected().GetIP1();
    const wxString password = g_App->Pending().GetNewAdminPassword();
    // Connections to the host are made again as admin with the new password.
    ReconnectHostDrives(ip, "", "admin", password);
    auto* mount = FindPage<HDKConfigWiz_Mount>(m_notebook, PAGE_MOUNT);
    if (mount != nullptr)
        MapSharesFromZ(ip, mount->GetSelectedShareNames(), "admin", password);
}

void HDKConfigWiz_GoSetup::PaintPage(wxDC& dc)
{
    HDKPageBase::PaintPage(dc);
    DrawTextInRect(m_statusText, wxRect(166, 211, 440, 20), PageFont(10), *wxBLACK);
    // Drawn as it stands: the wrapped-text drawing would drop the blanks that pad the value.
    dc.SetFont(PageFont(14, wxFONTWEIGHT_BOLD));
    dc.SetTextForeground(wxColour(0, 120, 235));
    // "%3d%%" pads the value to three places; for example, 5 gives "  5%" and 100 gives "100%".
    dc.DrawText(wxString::Format("%3d%%", m_gauge->GetValue()), 361, 277 - PAGE_TOP);
}
