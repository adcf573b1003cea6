// The wizard's final page: back to the device page, or straight to the device's shares.
#include "HDKConfigWiz_Final.h"

#include <wx/bmpbuttn.h>
#include <wx/dcclient.h>
#include <wx/intl.h>

#include "HPTAppBase.h"
#include "PageId.h"
#include "Pictures.h"

// The finish and open-shares buttons are the page's own picture buttons. HidePageButtons removes
// the usual page buttons, so these two take their place.
wxBEGIN_EVENT_TABLE(HDKConfigWiz_Final, HDKWizardPage)
    EVT_BUTTON(ID_FINAL_FINISH, HDKConfigWiz_Final::OnButtonFinish)
    EVT_BUTTON(ID_FINAL_OPEN_SHARES, HDKConfigWiz_Final::OnButtonOpenShares)
wxEND_EVENT_TABLE()

HDKConfigWiz_Final::HDKConfigWiz_Final(wxWindow* parent)
    : HDKWizardPage(parent, ID_FINAL_PAGE, PAGE_FINAL)
{
    HidePageButtons();
    m_title = _("Initialization Wizard");
    m_subtitle = _("Manual Configuration Completed");
    // The subtitle is not the failure text yet, so this only sets the success description.
    ShowOutcome(true);
    m_arrow = LoadPicture("resource/i_arrow.png");
    m_finishButton = CreatePictureButton(this, ID_FINAL_FINISH, wxPoint(665, 363),
                                         "resource/btn_finish.png", "resource/btn_finish_on.png");
    m_openSharesButton =
        CreatePictureButton(this, ID_FINAL_OPEN_SHARES, wxPoint(45, 127),
                            "resource/t_directory.png", "resource/t_directory_on.png");
}

// An example trace: with a run subtitle "X", a failure saves "X" and shows the failure text. A
// second failure keeps "X" saved, because the subtitle already equals the failure text. A later
// success puts "X" back.
void HDKConfigWiz_Final::ShowOutcome(bool applied)
{
    // The type page sets the run's subtitle; a failure's stands in for it until a run succeeds.
    const wxString failed = _("Configuration Not Completed");
    if (applied) {
        if (m_subtitle == failed)
            m_subtitle = m_runSubtitle;
        m_description = _("Congratulations! The NAS has initialized successfully.");
        return;
    }
    if (m_subtitle != failed)
        m_runSubtitle = m_subtitle;
    m_subtitle = failed;
    m_description = _("The NAS did not apply all of the settings. Press Finish to return to the "
                      "device page, check the NAS and run the wizard again.");
}

void HDKConfigWiz_Final::OnButtonFinish(wxCommandEvent&)
{
    // The device's configuration is requested again before leaving, so the device page shows what
    // was applied.
    g_App->m_controller.SendGetConfig();
    FollowRoute(WIZ_NEXT);
}

void HDKConfigWiz_Final::OnButtonOpenShares(wxCommandEvent& event)
{
    g_App->OpenDeviceShares(event);
}

wxWindow* HDKConfigWiz_Final::EnterButton() const
{
    return m_finishButton;
}

void HDKConfigWiz_Final::PaintPage(wxDC& dc)
{
    HDKPageBase::PaintPage(dc);
    if (m_arrow.IsOk())
        dc.DrawBitmap(m_arrow, 28, 129, true);
}
