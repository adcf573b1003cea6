// The share chooser: asks for one share of the selected device, either from its writable
// shares (import mode, for the drop window) or as typed text (mount mode).
#pragma once

#include <wx/arrstr.h>
#include <wx/dialog.h>
#include <wx/string.h>

class wxBitmapButton;
class wxComboBox;
class wxTextCtrl;

enum { ID_SHARE_BOX = 15106, ID_SHARE_OK = 15107, ID_SHARE_CANCEL = 15108 };

class ShareQueryDlg : public wxDialog
{
public:
    enum Mode { MODE_IMPORT = 0, MODE_MOUNT = 1 };

    // Import mode: the parent is the drop window, which receives the choice.
    explicit ShareQueryDlg(wxWindow* parent);
    // Mount mode: a text field for the share, no parent.
    ShareQueryDlg();

    // Import mode: offers the selected device's writable shares, the first selected.
    void FillShareList();
    // The share accepted by OK (typed in mount mode, chosen in import mode).
    wxString GetShare() const { return m_typedShare; }

    // Ends with 1 once a share is given; an empty field in mount mode keeps the dialog open.
    void OnOK(wxCommandEvent& event);
    // Ends with 0.
    void OnCancel(wxCommandEvent& event);

private:
    void Build(wxWindow* parent, Mode mode);
    void OnCharHook(wxKeyEvent& event);

    wxComboBox* m_shareBox = nullptr;
    wxArrayString m_shareNames;
    wxTextCtrl* m_shareField = nullptr;
    wxString m_typedShare;
    wxBitmapButton* m_cancelButton = nullptr;
    wxBitmapButton* m_okButton = nullptr;
    int m_mode = MODE_IMPORT;

    wxDECLARE_EVENT_TABLE();
};
