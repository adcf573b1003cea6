// The wizard admin password page: a new admin password entered twice, or none to keep the login's.
#pragma once

#include <wx/bitmap.h>
#include <wx/string.h>

#include "HDKWizardPage.h"

class wxTextCtrl;

class HDKConfigWiz_Passwd : public HDKWizardPage
{
public:
    explicit HDKConfigWiz_Passwd(wxWindow* parent);

    // Shown: empty fields.
    void OnPageShown() override;
    // Empties both fields.
    void Clear();

    void OnNext(wxCommandEvent& event) override;
    void PaintPage(wxDC& dc) override;

private:
    wxBitmap m_warningPicture;
    wxString m_advice;
    wxTextCtrl* m_newPassword;
    wxTextCtrl* m_verifyPassword;
};
