// The wizard's user accounts page: up to five accounts the device adds while it applies.
#pragma once

#include <wx/bitmap.h>
#include <wx/string.h>

#include "HDKWizardPage.h"

class wxComboBox;
class wxTextCtrl;

enum { ID_ADDUSER_ACCOUNT_TYPE = 5121 };

class HDKConfigWiz_Adduser : public HDKWizardPage
{
public:
    explicit HDKConfigWiz_Adduser(wxWindow* parent);
    // Shown: the rows come back from the pending record.
    void OnPageShown() override;
    // Refills the rows from the pending record's added users and empties that list.
    void LoadUsers();
    // False, after its warning, when two filled rows have the same user name.
    bool CheckUniqueNames();
    void OnComboAccountType(wxCommandEvent& event);
    const wxBitmap& GetRowBitmap(int row) const;

    void OnSkip(wxCommandEvent& event) override;
    void OnNext(wxCommandEvent& event) override;
    void PaintPage(wxDC& dc) override;

    wxComboBox* GetAccountType(int row) const { return m_accountType[row]; }
    wxTextCtrl* GetUserName(int row) const { return m_userName[row]; }
    wxTextCtrl* GetPassword(int row) const { return m_password[row]; }

private:
    // Builds the summary on the confirm page, which is shown next.
    void PrepareSummary();

    wxBitmap m_rowBackground;
    wxBitmap m_userPicture;
    wxBitmap m_adminPicture;
    wxComboBox* m_accountType[5] = {};
    wxTextCtrl* m_userName[5] = {};
    wxTextCtrl* m_password[5] = {};

    wxDECLARE_EVENT_TABLE();
};
