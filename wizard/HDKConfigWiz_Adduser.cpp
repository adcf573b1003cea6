// The wizard's user accounts page: up to five accounts the device adds while it applies.
#include "HDKConfigWiz_Adduser.h"

#include <algorithm>

#include <wx/bmpbuttn.h>
#include <wx/combobox.h>
#include <wx/dcclient.h>
#include <wx/intl.h>
#include <wx/textctrl.h>

#include "HDKConfigWiz_Confirm.h"
#include "HPTAppBase.h"
#include "NAS.h"
#include "PageFont.h"
#include "PageId.h"
#include "Pictures.h"
#include "SharedTables.h"
#include "UserAccountRules.h"
#include "WizardPages.h"

// All five account-type boxes share one id, so this single entry serves every row.
wxBEGIN_EVENT_TABLE(HDKConfigWiz_Adduser, HDKWizardPage)
    EVT_COMBOBOX(ID_ADDUSER_ACCOUNT_TYPE, HDKConfigWiz_Adduser::OnComboAccountType)
wxEND_EVENT_TABLE()

HDKConfigWiz_Adduser::HDKConfigWiz_Adduser(wxWindow* parent)
    : HDKWizardPage(parent, ID_ADDUSER_PAGE, PAGE_ADDUSER)
{
    m_title = _("Initialization Wizard");
    m_subtitle = _("Create User Accounts");
    m_rowBackground = LoadPicture("resource/account_bg.png");
    m_userPicture = LoadPicture("resource/account_user.png");
    m_adminPicture = LoadPicture("resource/account_admin.png");

    wxArrayString types;
    // The names go in table order, so a box's index is also an index into g_AccountTypeKeys; index
    // 1 is treated as the admin type elsewhere.
    for (const wxString& name : g_AccountTypeNames)
        types.Add(wxGetTranslation(name));
    for (int k = 0; k < 5; ++k) {
        // Rows lie 51 pixels apart: row 0 at y 101, row 4 at y 305.
        const int y = 101 + 51 * k;
        m_accountType[k] = new wxComboBox(this, ID_ADDUSER_ACCOUNT_TYPE, "", wxPoint(115, y),
                                          wxSize(130, 21), types, wxCB_READONLY);
        // The toolkit's list needs more room than 130 pixels for "Administrator".
        m_accountType[k]->SetSize(wxSize(std::max(130, m_accountType[k]->GetBestSize().x), 21));
        m_userName[k] = new wxTextCtrl(this, wxID_ANY, "", wxPoint(339, y), wxSize(130, 21));
        m_password[k] =
            new wxTextCtrl(this, wxID_ANY, "", wxPoint(563, y), wxSize(130, 21), wxTE_PASSWORD);
        // Every row starts on index 0, the first type in the table.
        m_accountType[k]->SetSelection(0);
    }
    m_skipButton->Show();
}

void HDKConfigWiz_Adduser::LoadUsers()
{
    NAS& pending = g_App->Pending();
    const wxArrayString users = pending.GetUsers();
    // All five rows are emptied first, so rows past the end of the list come out blank.
    for (int k = 0; k < 5; ++k) {
        m_userName[k]->Clear();
        m_password[k]->Clear();
        m_accountType[k]->SetSelection(0);
    }
    // At most five entries are taken; a role equal to the first key picks index 0, any other role
    // picks index 1.
    for (size_t i = 0; i < users.size() && i < 5; ++i) {
        wxString name, password, role;
        SplitUserEntry(users[i], name, password, role);
        m_userName[i]->SetValue(name);
        m_password[i]->SetValue(password);
        m_accountType[i]->SetSelection(role == g_AccountTypeKeys[0] ? 0 : 1);
    }
    // The list is emptied because OnNext adds every filled row again; without this, going back and
    // forward would add each account twice.
    pending.m_addedUsers.clear();
    Refresh(true, nullptr);
}

bool HDKConfigWiz_Adduser::CheckUniqueNames()
{
    wxArrayString names;
    // Empty rows are left out, so several blank rows never count as a repeated name.
    for (wxTextCtrl* field : m_userName)
        if (!field->GetValue().empty())
            names.Add(field->GetValue());
    // A negative result means no name appears twice.
    if (FindRepeatedName(names) < 0)
        return true;
    ShowWarning(this, _("User name must be unique."));
    return false;
}

void HDKConfigWiz_Adduser::OnComboAccountType(wxCommandEvent&)
{
    Refresh(true, nullptr);
}

const wxBitmap& HDKConfigWiz_Adduser::GetRowBitmap(int row) const
{
    // Index 1 shows the admin picture; any other index, including -1 for no selection, shows the
    // user picture.
    return m_accountType[row]->GetSelection() == 1 ? m_adminPicture : m_userPicture;
}

void HDKConfigWiz_Adduser::PrepareSummary()
{
    if (auto* confirm = FindPage<HDKConfigWiz_Confirm>(m_notebook, PAGE_WIZ_CONFIRM))
        confirm->PrepareSummary();
}

void HDKConfigWiz_Adduser::OnSkip(wxCommandEvent&)
{
    PrepareSummary();
    // Skip adds nothing: the list was emptied when the page was shown, so the device gets no
    // accounts from this page.
    FollowRoute(WIZ_SKIP);
}

void HDKConfigWiz_Adduser::OnNext(wxCommandEvent&)
{
    // Every row, filled or empty, goes through ValidateUserAccount; the first failure stops before
    // anything is added.
    for (int k = 0; k < 5; ++k)
        if (!ValidateUserAccount(this, m_userName[k]->GetValue(), m_password[k]->GetValue()))
            return;
    if (!CheckUniqueNames())
        return;
    // Only rows with a user name are added, in row order, each with its password and type index.
    for (int k = 0; k < 5; ++k)
        if (!m_userName[k]->GetValue().empty())
            g_App->Pending().AddUser(MakeUserEntry(m_userName[k]->GetValue(),
                                                   m_password[k]->GetValue(),
                                                   m_accountType[k]->GetSelection()));
    // The summary is built after the accounts are added, so it lists them.
    PrepareSummary();
    FollowRoute(WIZ_NEXT);
}

void HDKConfigWiz_Adduser::PaintPage(wxDC& dc)
{
    HDKPageBase::PaintPage(dc);
    // The pictures have their own heights per row instead of the 51-pixel step that the
    // backgrounds and labels use.
    const int pictureY[5] = {93, 144, 196, 247, 298};
    dc.SetFont(PageFont(GetFont().GetPointSize()));
    dc.SetTextForeground(*wxBLACK);
    for (int k = 0; k < 5; ++k) {
        // A picture that failed to load is skipped; the labels are still drawn.
        if (m_rowBackground.IsOk())
            dc.DrawBitmap(m_rowBackground, 29, 87 + 51 * k, true);
        const wxBitmap& picture = GetRowBitmap(k);
        if (picture.IsOk())
            dc.DrawBitmap(picture, 69, pictureY[k], true);
        dc.DrawText(_("Username:"), 265, 103 + 51 * k);
        dc.DrawText(_("Password:"), 490, 103 + 51 * k);
    }
}

void HDKConfigWiz_Adduser::OnPageShown()
{
    LoadUsers();
}
