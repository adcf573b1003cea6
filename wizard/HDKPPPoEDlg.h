// The PPPoE page of the configuration page: the device's PPPoE state and the settings to send.
#pragma once

#include <wx/string.h>

#include "HDKPageBase.h"

class wxBitmapButton;
class wxCheckBox;
class wxTextCtrl;

enum {
    ID_PPPOE_USER = 9473,
    ID_PPPOE_PASSWORD = 9474,
    ID_PPPOE_OK = 9475,
    ID_PPPOE_CANCEL = 9476,
    ID_PPPOE_ENABLE = 9477
};

class HDKPPPoEDlg : public HDKPageBase
{
public:
    explicit HDKPPPoEDlg(wxWindow* parent);

    // Shows the selected record's PPPoE state and settings.
    void LoadSettings();
    void OnOK(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);
    void PaintPage(wxDC& dc) override;

    wxString GetStatusText() const { return m_status; }
    // OK stands where Next stands on other pages.
    wxWindow* EnterButton() const override;

private:
    wxTextCtrl* m_user = nullptr;
    wxTextCtrl* m_password = nullptr;
    wxCheckBox* m_enable = nullptr;
    wxString m_status;
    wxString m_ip;
    wxString m_netmask;
    wxString m_dns;
    wxBitmapButton* m_okButton = nullptr;
    wxBitmapButton* m_cancelButton = nullptr;

    wxDECLARE_EVENT_TABLE();
};
