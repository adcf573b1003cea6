// The wizard admin password page: ADMIN_PW of the pending record, and the way on by the run's kind.
#include "HDKConfigWiz_Passwd.h"

#include <wx/bmpbuttn.h>
#include <wx/dcclient.h>
#include <wx/intl.h>
#include <wx/textctrl.h>

#include "HDKConfigWiz_General.h"
#include "HPTAppBase.h"
#include "NAS.h"
#include "PageFont.h"
#include "PageId.h"
#include "Pictures.h"
#include "WizardPages.h"

HDKConfigWiz_Passwd::HDKConfigWiz_Passwd(wxWindow* parent)
    : HDKWizardPage(parent, ID_PASSWD_PAGE, PAGE_PASSWD)
{
    m_title = _("Initialization Wizard");
    m_subtitle = _("Change Admin Password");
    m_description =
        _("As a security precaution, it is highly recommended that you change the admin password. "
          "Keep empty if you don't want to change password.");
    m_advice =
        _("For better security, it is recommended that the password contain 8 or more characters "
          "consisting of a mix of letters, numbers, and symbols.");
    m_warningPicture = LoadPicture("resource/i_warning.png");
    // Both fields hide what is typed, so the verify field is the only check against a typing
    // mistake.
    m_newPassword =
        new wxTextCtrl(this, wxID_ANY, "", wxPoint(167, 106), wxSize(130, 21), wxTE_PASSWORD);
    m_verifyPassword =
        new wxTextCtrl(this, wxID_ANY, "", wxPoint(167, 130), wxSize(130, 21), wxTE_PASSWORD);
}

void HDKConfigWiz_Passwd::Clear()
{
    m_newPassword->Clear();
    m_verifyPassword->Clear();
}

void HDKConfigWiz_Passwd::OnNext(wxCommandEvent&)
{
    const wxString password = m_newPassword->GetValue();
    // Any difference stops the page; for example, "abc" against "abd". Two empty fields are equal
    // and pass.
    if (password != m_verifyPassword->GetValue()) {
        ShowWarning(this, _("Password verification failed. Please input the password again or "
                            "leave the fields empty to skip this step."));
        return;
    }
    // Both fields empty: the password of the login stays the new one.
    if (!password.empty())
        g_App->Pending().SetNewAdminPassword(password);
    // Outside the default run, the host name field on the general page is filled from the selected
    // device every time this page is passed. Any earlier edit there is lost.
    if (!CurrentWizardState(m_notebook).defaultRun)
        if (auto* general = FindPage<HDKConfigWiz_General>(m_notebook, PAGE_GENERAL))
            general->LoadHostname();
    FollowRoute(WIZ_NEXT);
}

void HDKConfigWiz_Passwd::PaintPage(wxDC& dc)
{
    HDKPageBase::PaintPage(dc);
    const wxFont font = PageFont(10);
    DrawTextInRect(_("New Password:"), wxRect(28, 159, 135, 20), font, *wxBLACK);
    DrawTextInRect(_("Verify New Password:"), wxRect(28, 183, 135, 20), font, *wxBLACK);
    DrawTextInRect(_("Warning"), wxRect(62, 248, 60, 20), PageFont(10, wxFONTWEIGHT_BOLD),
                   *wxBLACK);
    DrawTextInRect(m_advice, wxRect(28, 272, 682, 44), font, *wxBLACK);
    // The warning picture is drawn only if it loaded.
    if (m_warningPicture.IsOk())
        dc.DrawBitmap(m_warningPicture, 31, 191, true);
}

void HDKConfigWiz_Passwd::OnPageShown()
{
    // The fields are emptied each time the page is shown, so coming back means typing the password
    // twice again.
    Clear();
}
