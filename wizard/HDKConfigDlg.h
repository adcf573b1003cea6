// The configuration page: a set-up device's host name and network settings, changed without the wizard.
#pragma once

#include <wx/string.h>

#include "ConfigPageReport.h"
#include "HDKPageBase.h"
#include "NetworkFields.h"

class wxBitmapButton;
class wxTextCtrl;

enum {
    ID_CONFIG_PPPOE = 8449,
    ID_CONFIG_DHCP = 8450,
    ID_CONFIG_STATIC = 8451,
    ID_CONFIG_IP = 8452,
    ID_CONFIG_MASK = 8453,
    ID_CONFIG_GATEWAY = 8454,
    ID_CONFIG_DNS_AUTO = 8455,
    ID_CONFIG_DNS_MANUAL = 8456,
    ID_CONFIG_DNS1 = 8457,
    ID_CONFIG_DNS2 = 8458
};

class HDKConfigDlg : public HDKPageBase, public ConfigPageReport
{
public:
    explicit HDKConfigDlg(wxWindow* parent);

    // Fills the page from the selected record (the device page's configuration button).
    void LoadFromDevice();
    // False, after its warning, when the address entries have a fault.
    bool ValidateNetwork();

    void OnRadioDHCP(wxCommandEvent& event);
    void OnRadioStaticIP(wxCommandEvent& event);
    void OnRadioDNSAuto(wxCommandEvent& event);
    void OnRadioDNSManual(wxCommandEvent& event);
    void OnButtonPPPoE(wxCommandEvent& event);

    void OnNext(wxCommandEvent& event) override;
    void OnExit(wxCommandEvent& event) override;
    void PaintPage(wxDC& dc) override;

    // Warns that the device refused the settings; the device page keeps the device's real state.
    void OnConfigurationRefused() override;

private:
    wxBitmapButton* m_pppoeButton = nullptr;
    wxTextCtrl* m_hostname = nullptr;
    NetworkFields m_network;

    wxDECLARE_EVENT_TABLE();
};
