// The share chooser's two modes: a list of writable shares, or a typed share name.
#include "ShareQueryDlg.h"

#include <wx/bmpbuttn.h>
#include <wx/combobox.h>
#include <wx/intl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "HPTAppBase.h"
#include "Keyboard.h"
#include "NAS.h"
#include "Pictures.h"
#include "ShareList.h"
#include "xFerryBucket.h"

// The OK and Cancel picture buttons reach their handlers through the ids Build gives them.
wxBEGIN_EVENT_TABLE(ShareQueryDlg, wxDialog)
    EVT_BUTTON(ID_SHARE_OK, ShareQueryDlg::OnOK)
    EVT_BUTTON(ID_SHARE_CANCEL, ShareQueryDlg::OnCancel)
    // Keys typed in the field or the list reach the dialog first as the char hook.
    EVT_CHAR_HOOK(ShareQueryDlg::OnCharHook)
wxEND_EVENT_TABLE()

ShareQueryDlg::ShareQueryDlg(wxWindow* parent)
{
    // Both constructors go through Build, which creates the window with wxDialog::Create; the
    // constructor called decides the mode.
    Build(parent, MODE_IMPORT);
}

ShareQueryDlg::ShareQueryDlg()
{
    Build(nullptr, MODE_MOUNT);
}

void ShareQueryDlg::Build(wxWindow* parent, Mode mode)
{
    wxDialog::Create(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(300, 200),
                     wxCAPTION | wxBORDER_SIMPLE | wxWANTS_CHARS);
    m_mode = mode;
    const wxString prompt = mode == MODE_IMPORT ? _("Choose a share to import selected items")
                                                : _("Enter share to be mounted");
    new wxStaticText(this, wxID_ANY, prompt, wxPoint(20, 30), wxSize(300, 300));
    new wxStaticText(this, wxID_ANY, _("Share:"), wxPoint(20, 80));
    // Only mount mode gets a text field. In import mode m_shareField stays null, and the share box
    // comes from FillShareList.
    if (mode == MODE_MOUNT)
        m_shareField =
            new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxPoint(100, 80), wxSize(140, 17));
    m_okButton = CreatePictureButton(this, ID_SHARE_OK, wxPoint(140, 130), _("resource/btn_ok.png"),
                                     _("resource/btn_ok_on.png"), BUTTON_PRESSED);
    m_cancelButton =
        CreatePictureButton(this, ID_SHARE_CANCEL, wxPoint(210, 130), _("resource/btn_cancel.png"),
                            _("resource/btn_cancel_on.png"), BUTTON_PRESSED);
    // Esc and closing the window count as Cancel, so ShowModal gives only 1 or 0.
    SetEscapeId(ID_SHARE_CANCEL);
}

void ShareQueryDlg::FillShareList()
{
    m_shareNames.clear();
    wxArrayString writable;
    writable.Add("rw");
    // Only shares of the selected device whose permission is "rw" are offered.
    m_shareNames = SharesWithPermission(g_App->Selected().GetShares(), writable);
    // Calling this again destroys the previous box first, so refilling never stacks two boxes at
    // the same place.
    if (m_shareBox)
        m_shareBox->Destroy();
    m_shareBox = new wxComboBox(this, ID_SHARE_BOX, wxEmptyString, wxPoint(100, 80),
                                wxSize(140, 17), m_shareNames, wxCB_READONLY);
    // With no writable share nothing is selected, and OK then gives an empty share.
    if (!m_shareNames.empty())
        m_shareBox->SetSelection(0);
}

void ShareQueryDlg::OnOK(wxCommandEvent&)
{
    if (m_mode == MODE_MOUNT) {
        // In mount mode an empty field keeps the dialog open, and nothing is stored.
        if (m_shareField->GetValue().empty())
            return;
        m_typedShare = m_shareField->GetValue();
        EndModal(1);
        return;
    }
    // Without a box, that is when FillShareList was never called, the share is empty, yet the
    // dialog still ends with 1.
    m_typedShare = m_shareBox ? m_shareBox->GetValue() : wxString();
    // Only a parent that is the drop window is told of the choice; with any other parent the
    // choice is available only through GetShare.
    if (auto* dropWindow = dynamic_cast<xFerryBucket*>(GetParent()))
        dropWindow->SetImportShare(m_typedShare);
    EndModal(1);
}

void ShareQueryDlg::OnCancel(wxCommandEvent&)
{
    EndModal(0);
}

void ShareQueryDlg::OnCharHook(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    // Enter on a button presses that button; anywhere else it accepts the share.
    const bool onButton = dynamic_cast<wxBitmapButton*>(event.GetEventObject()) != nullptr;
    if (key == WXK_ESCAPE) {
        PressButton(m_cancelButton);
        return;
    }
    // Enter accepts only while the dialog is modal. On a button, Enter goes on through Skip so the
    // button itself handles it.
    if ((key == WXK_RETURN || key == WXK_NUMPAD_ENTER) && !onButton && IsModal()) {
        PressButton(m_okButton);
        return;
    }
    // Any other key continues to the control that has focus.
    event.Skip();
}
