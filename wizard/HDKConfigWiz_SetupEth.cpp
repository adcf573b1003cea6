// The wizard Ethernet page: the address radios and fields, their checks, and the pending record's network values.
#include "HDKConfigWiz_SetupEth.h"

#include <wx/dcclient.h>
#include <wx/intl.h>

#include "HPTAppBase.h"
#include "NAS.h"
#include "PageId.h"

// The four radios switch the address mode and the name-server mode. The address fields themselves
// are handled by m_network.
wxBEGIN_EVENT_TABLE(HDKConfigWiz_SetupEth, HDKWizardPage)
    EVT_RADIOBUTTON(ID_ETH_DHCP, HDKConfigWiz_SetupEth::OnRadioDHCP)
    EVT_RADIOBUTTON(ID_ETH_STATIC, HDKConfigWiz_SetupEth::OnRadioStaticIP)
    EVT_RADIOBUTTON(ID_ETH_DNS_AUTO, HDKConfigWiz_SetupEth::OnRadioDNSAuto)
    EVT_RADIOBUTTON(ID_ETH_DNS_MANUAL, HDKConfigWiz_SetupEth::OnRadioDNSManual)
wxEND_EVENT_TABLE()

static_assert(ID_ETH_DNS2 == ID_ETH_DHCP + 8, "the address controls take nine ids in a row");

HDKConfigWiz_SetupEth::HDKConfigWiz_SetupEth(wxWindow* parent)
    : HDKWizardPage(parent, ID_SETUPETH_PAGE, PAGE_SETUPETH)
{
    // m_network builds its controls with ids counted up from ID_ETH_DHCP. The static_assert above
    // holds this run of nine ids.
    m_network.Create(this, ID_ETH_DHCP, 121);
    m_title = _("Initialization Wizard");
    m_subtitle = _("Setup Network (Step 1 of 7)");
    m_description = _("Select the connection type and fill out IP information if needed.");
}

void HDKConfigWiz_SetupEth::OnRadioDHCP(wxCommandEvent&)
{
    m_network.SelectDHCP();
}

void HDKConfigWiz_SetupEth::OnRadioStaticIP(wxCommandEvent&)
{
    m_network.SelectStatic();
}

void HDKConfigWiz_SetupEth::OnRadioDNSAuto(wxCommandEvent&)
{
    // Automatic name servers turn off the name-server fields; the manual radio turns them back on.
    m_network.EnableDNSFields(false);
}

void HDKConfigWiz_SetupEth::OnRadioDNSManual(wxCommandEvent&)
{
    m_network.EnableDNSFields(true);
}

void HDKConfigWiz_SetupEth::LoadFromDevice()
{
    // The fields are filled from the selected device, not from the pending record.
    m_network.Load(g_App->Selected());
}

bool HDKConfigWiz_SetupEth::ValidateNetwork()
{
    return m_network.Validate(this);
}

void HDKConfigWiz_SetupEth::OnNext(wxCommandEvent&)
{
    // Invalid entries keep the wizard here and leave the pending record unchanged.
    if (!ValidateNetwork())
        return;
    m_network.Store(g_App->Pending());
    FollowRoute(WIZ_NEXT);
}

void HDKConfigWiz_SetupEth::PaintPage(wxDC& dc)
{
    HDKPageBase::PaintPage(dc);
    // The labels are drawn by the same object that owns the controls, so their layout stays
    // matched.
    m_network.DrawLabels(*this, 420, 18);
}
