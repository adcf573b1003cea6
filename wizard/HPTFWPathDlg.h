// The older install chain's firmware-path page: the image to install and whether the
// device's hard disk is initialised.
#pragma once

#include <wx/panel.h>
#include <wx/string.h>

#include "KeyboardPage.h"

class NAS;
class wxBitmapButton;
class wxBoxSizer;
class wxCheckBox;
class wxFilePickerCtrl;
class wxStaticBox;
class wxStaticBoxSizer;
class wxStaticText;

enum {
    ID_FWPATH_BACK = 8706,
    ID_FWPATH_NEXT = 8707,
    ID_FWPATH_CANCEL = 8708,
    ID_FWPATH_PICKER = 8709,
    ID_FWPATH_DISK = 8710
};

class HPTFWPathDlg : public wxPanel, public KeyboardPage
{
public:
    explicit HPTFWPathDlg(wxWindow* parent);
    // Enter in a field presses Next.
    wxWindow* EnterButton() const override;

    // Keeps the chain's device, sets up the disk box and presets the image when it is there.
    void SetDevice(NAS* device);
    NAS* GetDevice() const { return m_device; }
    // What the confirmation page reads each time it needs it.
    wxString GetFirmwarePath() const;
    bool IsDiskChecked() const;

    void OnButtonBack(wxCommandEvent& event);
    void OnButtonNext(wxCommandEvent& event);
    void OnButtonCancel(wxCommandEvent& event);

    wxFilePickerCtrl* m_picker = nullptr;
    wxCheckBox* m_diskBox = nullptr;
    wxWindow* m_parent;
    NAS* m_device = nullptr;
    wxStaticBox* m_noticeBox = nullptr;
    wxStaticBoxSizer* m_noticeSizer = nullptr;
    wxStaticText* m_noticeText = nullptr;
    wxBitmapButton* m_back = nullptr;
    wxBitmapButton* m_next = nullptr;
    wxBitmapButton* m_cancel = nullptr;

private:
    wxDECLARE_EVENT_TABLE();
};
