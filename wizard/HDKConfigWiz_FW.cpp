// The wizard firmware page: a firmware file that must exist before the wizard goes on.
#include "HDKConfigWiz_FW.h"

#include <wx/bmpbuttn.h>
#include <wx/dcclient.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/textctrl.h>

#include "PageFont.h"
#include "PageId.h"
#include "Pictures.h"
#include "WizardPages.h"

// Only the browse button is routed here; Next reaches the page through the OnNext override.
wxBEGIN_EVENT_TABLE(HDKConfigWiz_FW, HDKWizardPage)
    EVT_BUTTON(ID_FW_BROWSE, HDKConfigWiz_FW::OnButtonBrowse)
wxEND_EVENT_TABLE()

HDKConfigWiz_FW::HDKConfigWiz_FW(wxWindow* parent) : HDKWizardPage(parent, ID_FW_PAGE, PAGE_FW)
{
    m_title = _("Initialization Wizard");
    m_subtitle = _("Locate a firmware to install (Step 2 of 7)");
    m_browseButton = CreatePictureButton(this, ID_FW_BROWSE, wxPoint(422, 93),
                                         "resource/btn_browse.png", "resource/btn_browse_on.png");
    m_picker = new wxTextCtrl(this, wxID_ANY, "", wxPoint(165, 95), wxSize(247, 22));
}

wxString HDKConfigWiz_FW::GetFirmwarePath() const
{
    return m_picker->GetValue();
}

void HDKConfigWiz_FW::OnButtonBrowse(wxCommandEvent&)
{
    // The dialog opens in the folder and on the file name of the current field. An empty field
    // gives an empty folder and an empty name.
    const wxFileName current(m_picker->GetValue());
    // Every file: on GTK "*.*" would hide the names without a dot.
    wxFileDialog dialog(this, "", current.GetPath(), current.GetFullName(),
                        wxFileSelectorDefaultWildcardStr, wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    // Cancel leaves the field as it was. ChangeValue sets the text without raising a text-change
    // event.
    if (dialog.ShowModal() == wxID_OK)
        m_picker->ChangeValue(dialog.GetPath());
}

void HDKConfigWiz_FW::OnNext(wxCommandEvent&)
{
    // An invalid path keeps the wizard on this page.
    if (!ValidateFirmwareImage(this, GetFirmwarePath()))
        return;
    FollowRoute(WIZ_NEXT);
}

void HDKConfigWiz_FW::PaintPage(wxDC& dc)
{
    HDKPageBase::PaintPage(dc);
    DrawTextInRect(_("Firmware File:"), wxRect(28, 149, 131, 21), PageFont(10), *wxBLACK);
}
