// The wizard Ethernet page: DHCP or a static address, DNS servers from DHCP or entered.
#pragma once

#include <wx/string.h>

#include "HDKWizardPage.h"
#include "NetworkFields.h"

enum {
    ID_ETH_DHCP = 7170,
    ID_ETH_STATIC = 7171,
    ID_ETH_IP = 7172,
    ID_ETH_MASK = 7173,
    ID_ETH_GATEWAY = 7174,
    ID_ETH_DNS_AUTO = 7175,
    ID_ETH_DNS_MANUAL = 7176,
    ID_ETH_DNS1 = 7177,
    ID_ETH_DNS2 = 7178
};

class HDKConfigWiz_SetupEth : public HDKWizardPage
{
public:
    explicit HDKConfigWiz_SetupEth(wxWindow* parent);

    // Fills the page from the selected record.
    void LoadFromDevice();
    // The entries as they stand; a warning pop-up and false on the first fault.
    bool ValidateNetwork();

    void OnRadioDHCP(wxCommandEvent& event);
    void OnRadioStaticIP(wxCommandEvent& event);
    void OnRadioDNSAuto(wxCommandEvent& event);
    void OnRadioDNSManual(wxCommandEvent& event);
    void OnNext(wxCommandEvent& event) override;
    void PaintPage(wxDC& dc) override;

private:
    NetworkFields m_network;

    wxDECLARE_EVENT_TABLE();
};
