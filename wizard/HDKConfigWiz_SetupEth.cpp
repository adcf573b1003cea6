// The wizard Ethernet page: the address radios and fields, their checks, and the pending record's network values.
#include "HDKConfigWiz_SetupEth.h"

#include <wx/bmpbuttn.h>
#include <wx/dcclient.h>
#include <wx/intl.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include "HDKPopWinWarning.h"
#include "HPTAppBase.h"
#include "NAS.h"
#include "PageFont.h"
#include "PageId.h"
#include "PageRadio.h"
#include "WizardPages.h"

wxBEGIN_EVENT_TABLE(HDKConfigWiz_SetupEth, HDKPageBase)
    EVT_RADIOBUTTON(ID_ETH_DHCP, HDKConfigWiz_SetupEth::OnRadioDHCP)
    EVT_RADIOBUTTON(ID_ETH_STATIC, HDKConfigWiz_SetupEth::OnRadioStaticIP)
    EVT_RADIOBUTTON(ID_ETH_DNS_AUTO, HDKConfigWiz_SetupEth::OnRadioDNSAuto)
    EVT_RADIOBUTTON(ID_ETH_DNS_MANUAL, HDKConfigWiz_SetupEth::OnRadioDNSManual)
wxEND_EVENT_TABLE()

namespace {

const wxSize FIELD_SIZE(176, 21);

wxRadioButton* MakeRadio(wxWindow* page, int id, int y, long style = 0)
{
    return CreatePageRadio(page, id, wxPoint(28, y), style);
}

wxTextCtrl* MakeField(wxWindow* page, int id, int y)
{
    return new wxTextCtrl(page, id, "", wxPoint(205, y), FIELD_SIZE);
}

} // namespace

HDKConfigWiz_SetupEth::HDKConfigWiz_SetupEth(wxWindow* parent)
    : HDKPageBase(parent, ID_SETUPETH_PAGE)
{
    m_dhcp = MakeRadio(this, ID_ETH_DHCP, 121, wxRB_GROUP);
    m_static = MakeRadio(this, ID_ETH_STATIC, 141);
    m_ip = MakeField(this, ID_ETH_IP, 158);
    m_mask = MakeField(this, ID_ETH_MASK, 182);
    m_gateway = MakeField(this, ID_ETH_GATEWAY, 206);
    m_dnsAuto = MakeRadio(this, ID_ETH_DNS_AUTO, 240, wxRB_GROUP);
    m_dnsManual = MakeRadio(this, ID_ETH_DNS_MANUAL, 260);
    m_dns1 = MakeField(this, ID_ETH_DNS1, 277);
    m_dns2 = MakeField(this, ID_ETH_DNS2, 301);
    m_title = _("Initialization Wizard");
    m_subtitle = _("Setup Network (Step 1 of 7)");
    m_description = _("Select the connection type and fill out IP information if needed.");
    m_dhcp->SetValue(true);
    m_dnsAuto->SetValue(true);
    SelectDHCP();
    EnableDNSFields(false);
}

void HDKConfigWiz_SetupEth::EnableDNSFields(bool enable)
{
    m_dns1->Enable(enable);
    m_dns2->Enable(enable);
}

void HDKConfigWiz_SetupEth::SelectDHCP()
{
    m_static->SetValue(false);
    m_dhcp->SetValue(true);
    for (wxTextCtrl* field : {m_ip, m_mask, m_gateway})
        field->Disable();
    m_dnsAuto->Enable();
    m_dnsManual->Enable();
}

void HDKConfigWiz_SetupEth::SelectStatic()
{
    m_static->SetValue(true);
    m_dhcp->SetValue(false);
    for (wxTextCtrl* field : {m_ip, m_mask, m_gateway})
        field->Enable();
    // A static address always goes with entered DNS servers.
    m_dnsAuto->Disable();
    m_dnsManual->Enable();
    m_dnsManual->SetValue(true);
    EnableDNSFields(true);
}

void HDKConfigWiz_SetupEth::OnRadioDHCP(wxCommandEvent&)
{
    SelectDHCP();
}

void HDKConfigWiz_SetupEth::OnRadioStaticIP(wxCommandEvent&)
{
    SelectStatic();
}

void HDKConfigWiz_SetupEth::OnRadioDNSAuto(wxCommandEvent&)
{
    EnableDNSFields(false);
}

void HDKConfigWiz_SetupEth::OnRadioDNSManual(wxCommandEvent&)
{
    EnableDNSFields(true);
}

void HDKConfigWiz_SetupEth::LoadFromDevice()
{
    const NAS& selected = *g_App->m_controller.m_selected;
    m_ip->ChangeValue(selected.GetIP1());
    m_mask->ChangeValue(selected.GetMask1());
    m_gateway->ChangeValue(selected.GetGateway1());
    m_dns1->ChangeValue(selected.GetDNS1());
    m_dns2->ChangeValue(selected.GetDNS2());
    if (selected.m_dhcp)
    {
        SelectDHCP();
        if (selected.m_dnsAuto)
            m_dnsAuto->SetValue(true);
        else
            m_dnsManual->SetValue(true);
        EnableDNSFields(selected.m_dnsAuto == 0);
    }
    else
    {
        SelectStatic();
    }
}

NetworkEntries HDKConfigWiz_SetupEth::Entries() const
{
    NetworkEntries entries;
    entries.staticAddress = m_static->GetValue();
    entries.dnsManual = m_dnsManual->GetValue();
    entries.ip = m_ip->GetValue();
    entries.mask = m_mask->GetValue();
    entries.gateway = m_gateway->GetValue();
    entries.dns1 = m_dns1->GetValue();
    entries.dns2 = m_dns2->GetValue();
    return entries;
}

bool HDKConfigWiz_SetupEth::ValidateNetwork()
{
    const wxString fault = ::ValidateNetwork(Entries());
    if (fault.empty())
        return true;
    HDKPopWinWarning warning(this, wxGetTranslation(fault));
    warning.ShowModal();
    return false;
}

void HDKConfigWiz_SetupEth::OnNext(wxCommandEvent&)
{
    NAS* pending = g_App->m_controller.m_pending;
    if (pending == nullptr || !ValidateNetwork())
        return;
    // The texts as they stand, also those of disabled fields.
    const NetworkEntries entries = Entries();
    pending->m_ip1 = entries.ip;
    pending->m_mask1 = entries.mask;
    pending->m_gateway1 = entries.gateway;
    pending->m_dhcp = m_dhcp->GetValue() ? 1 : 0;
    pending->m_dnsAuto = m_dnsAuto->GetValue() ? 1 : 0;
    pending->m_dns1 = entries.dns1;
    pending->m_dns2 = entries.dns2;
    FollowRoute(m_notebook, PAGE_SETUPETH, WIZ_NEXT);
}

void HDKConfigWiz_SetupEth::OnBack(wxCommandEvent&)
{
    FollowRoute(m_notebook, PAGE_SETUPETH, WIZ_BACK);
}

void HDKConfigWiz_SetupEth::OnExit(wxCommandEvent&)
{
    FollowRoute(m_notebook, PAGE_SETUPETH, WIZ_EXIT);
}

void HDKConfigWiz_SetupEth::OnPaint(wxPaintEvent& event)
{
    HDKPageBase::OnPaint(event);
    wxPaintDC dc(this);
    m_paintDC = &dc;
    const wxFont font = PageFont(10);
    // Radio texts run across the page; field labels end before the fields at x 205.
    const struct { const char* text; int y; int width; } lines[] = {
        {wxTRANSLATE("Get IP automatically from DHCP server - recommanded"), 121, 420},
        {wxTRANSLATE("Assign IP manually"), 141, 420},
        {wxTRANSLATE("IP Address:"), 158, 155},
        {wxTRANSLATE("Subnet Mask:"), 182, 155},
        {wxTRANSLATE("Default Gateway:"), 206, 155},
        {wxTRANSLATE("Use DNS server from DHCP server"), 240, 420},
        {wxTRANSLATE("Assign DNS server manually"), 260, 420},
        {wxTRANSLATE("Primary DNS Server:"), 277, 155},
        {wxTRANSLATE("Secondary DNS Server:"), 301, 155},
    };
    for (const auto& line : lines)
        DrawTextInRect(wxGetTranslation(line.text), wxRect(45, line.y + PAGE_TOP + 2, line.width, 18), font,
                       *wxBLACK);
    m_paintDC = nullptr;
}
