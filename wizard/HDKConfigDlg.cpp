// The configuration page: a set-up device's host name and network settings, changed without the wizard.
#include "HDKConfigDlg.h"

#include <wx/bmpbuttn.h>
#include <wx/dcclient.h>
#include <wx/intl.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include "HDKPPPoEDlg.h"
#include "HDKPopWinLogin.h"
#include "HDKPopWinWarning.h"
#include "HPTPacket.h"
#include "HPTAppBase.h"
#include "NAS.h"
#include "NetworkEntries.h"
#include "PageFont.h"
#include "PageId.h"
#include "PageRadio.h"
#include "Pictures.h"
#include "WizardPages.h"

wxBEGIN_EVENT_TABLE(HDKConfigDlg, HDKPageBase)
    EVT_RADIOBUTTON(ID_CONFIG_DHCP, HDKConfigDlg::OnRadioDHCP)
    EVT_RADIOBUTTON(ID_CONFIG_STATIC, HDKConfigDlg::OnRadioStaticIP)
    EVT_RADIOBUTTON(ID_CONFIG_DNS_AUTO, HDKConfigDlg::OnRadioDNSAuto)
    EVT_RADIOBUTTON(ID_CONFIG_DNS_MANUAL, HDKConfigDlg::OnRadioDNSManual)
    EVT_BUTTON(ID_CONFIG_PPPOE, HDKConfigDlg::OnButtonPPPoE)
wxEND_EVENT_TABLE()

namespace
{
// Why the request could not be built, as the user is told.
const struct { int result; const char* message; } g_SendFaults[] = {
    {ENCODE_NO_KEY, wxTRANSLATE("The NAS has not reported a key to protect the password. Please search "
                                "for the NAS again and retry.")},
    {ENCODE_ENCRYPT_FAILED, wxTRANSLATE("The password is too long.")},
};

wxTextCtrl* Field(wxWindow* parent, int id, int y)
{
    return new wxTextCtrl(parent, id, "", wxPoint(205, y), wxSize(176, 21));
}
}

HDKConfigDlg::HDKConfigDlg(wxWindow* parent)
    : HDKPageBase(parent, ID_CONFIG_PAGE)
{
    m_title = _("Configuration");
    m_subtitle = _("NAS hostname and network settings");
    m_backButton->Hide();
    m_pppoeButton = CreatePictureButton(this, ID_CONFIG_PPPOE, wxPoint(29, 344),
                                        "resource/t_pppoe.png", "resource/t_pppoe_on.png");
    m_hostname = Field(this, wxID_ANY, 86);
    m_dhcp = CreatePageRadio(this, ID_CONFIG_DHCP, wxPoint(28, 111), wxRB_GROUP);
    m_static = CreatePageRadio(this, ID_CONFIG_STATIC, wxPoint(28, 131), 0);
    m_ip = Field(this, ID_CONFIG_IP, 148);
    m_mask = Field(this, ID_CONFIG_MASK, 172);
    m_gateway = Field(this, ID_CONFIG_GATEWAY, 196);
    m_dnsAuto = CreatePageRadio(this, ID_CONFIG_DNS_AUTO, wxPoint(28, 230), wxRB_GROUP);
    m_dnsManual = CreatePageRadio(this, ID_CONFIG_DNS_MANUAL, wxPoint(28, 250), 0);
    m_dns1 = Field(this, ID_CONFIG_DNS1, 267);
    m_dns2 = Field(this, ID_CONFIG_DNS2, 291);

    m_dhcp->SetValue(true);
    m_dnsAuto->SetValue(true);
    wxCommandEvent none;
    OnRadioDHCP(none);
    SetDNSFieldsEnabled(false);
}

void HDKConfigDlg::SetDNSFieldsEnabled(bool enable)
{
    m_dns1->Enable(enable);
    m_dns2->Enable(enable);
}

void HDKConfigDlg::OnRadioDHCP(wxCommandEvent&)
{
    m_static->SetValue(false);
    m_dhcp->SetValue(true);
    m_ip->Disable();
    m_mask->Disable();
    m_gateway->Disable();
    m_dnsAuto->Enable();
    m_dnsManual->Enable();
}

void HDKConfigDlg::OnRadioStaticIP(wxCommandEvent&)
{
    m_static->SetValue(true);
    m_dhcp->SetValue(false);
    m_ip->Enable();
    m_mask->Enable();
    m_gateway->Enable();
    m_dnsAuto->Disable();
    m_dnsManual->Enable();
    m_dnsManual->SetValue(true);
    SetDNSFieldsEnabled(true);
}

void HDKConfigDlg::OnRadioDNSAuto(wxCommandEvent&)
{
    SetDNSFieldsEnabled(false);
}

void HDKConfigDlg::OnRadioDNSManual(wxCommandEvent&)
{
    SetDNSFieldsEnabled(true);
}

void HDKConfigDlg::LoadFromDevice()
{
    const NAS* selected = g_App ? g_App->m_controller.m_selected : nullptr;
    if (selected == nullptr)
        return;
    m_hostname->SetValue(selected->GetHostname());
    m_ip->SetValue(selected->GetIP1());
    m_mask->SetValue(selected->GetMask1());
    m_gateway->SetValue(selected->GetGateway1());
    m_dns1->SetValue(selected->GetDNS1());
    m_dns2->SetValue(selected->GetDNS2());
    wxCommandEvent none;
    if (selected->m_dhcp)
    {
        OnRadioDHCP(none);
        const bool automatic = selected->m_dnsAuto != 0;
        (automatic ? m_dnsAuto : m_dnsManual)->SetValue(true);
        SetDNSFieldsEnabled(!automatic);
    }
    else
        OnRadioStaticIP(none);
}

bool HDKConfigDlg::ValidateNetwork()
{
    NetworkEntries entries;
    entries.staticAddress = m_static->GetValue();
    entries.dnsManual = m_dnsManual->GetValue();
    entries.ip = m_ip->GetValue();
    entries.mask = m_mask->GetValue();
    entries.gateway = m_gateway->GetValue();
    entries.dns1 = m_dns1->GetValue();
    entries.dns2 = m_dns2->GetValue();
    const wxString fault = ::ValidateNetwork(entries);
    if (fault.empty())
        return true;
    HDKPopWinWarning warning(this, wxGetTranslation(fault));
    warning.ShowModal();
    return false;
}

void HDKConfigDlg::OnButtonPPPoE(wxCommandEvent&)
{
    if (auto* pppoe = FindPage<HDKPPPoEDlg>(m_notebook, PAGE_PPPOE))
        pppoe->LoadSettings();
    SelectPage(PAGE_PPPOE);
}

void HDKConfigDlg::OnNext(wxCommandEvent&)
{
    if (!ValidateNetwork() || !ValidateHostname(this, m_hostname->GetValue()))
        return;
    HPTController& controller = g_App->m_controller;
    NAS* selected = controller.m_selected;
    NAS* pending = controller.m_pending;
    if (selected == nullptr || pending == nullptr)
        return;
    wxString user = "admin";
    wxString password;
    // The pop-up shows a given user name only as a remembered one; its box stays hidden.
    bool remembered = true;
    HDKPopWinLogin login(this, selected->GetModelID(),
                         LOGIN_SHOW_USER | LOGIN_LOCK_USER | LOGIN_SHOW_PASSWORD, &user, &password,
                         &remembered, nullptr);
    if (login.ShowModal() != 0)
        return;
    pending->m_hostname = m_hostname->GetValue();
    pending->m_ip1 = m_ip->GetValue();
    pending->m_mask1 = m_mask->GetValue();
    pending->m_gateway1 = m_gateway->GetValue();
    pending->m_dhcp = m_dhcp->GetValue() ? 1 : 0;
    pending->m_dnsAuto = m_dnsAuto->GetValue() ? 1 : 0;
    pending->m_dns1 = m_dns1->GetValue();
    pending->m_dns2 = m_dns2->GetValue();
    pending->SetAdminPassword(password);
    const int result = controller.SendConfiguration(*selected, *pending);
    if (result != ENCODE_OK)
    {
        // Nothing went out: say so, instead of returning as if the device had it.
        wxString message = _("The settings could not be sent. Please check the entries.");
        for (const auto& fault : g_SendFaults)
            if (fault.result == result)
                message = wxGetTranslation(fault.message);
        HDKPopWinWarning warning(this, message);
        warning.ShowModal();
        return;
    }
    SelectPage(PAGE_MAIN);
}

void HDKConfigDlg::OnExit(wxCommandEvent&)
{
    SelectPage(PAGE_MAIN);
}

void HDKConfigDlg::OnPaint(wxPaintEvent& event)
{
    HDKPageBase::OnPaint(event);
    wxPaintDC dc(this);
    m_paintDC = &dc;
    const struct { const char* text; int y; int width; } labels[] = {
        {wxTRANSLATE("NAS Hostname:"), 86, 155},
        {wxTRANSLATE("Get IP automatically from DHCP server - recommanded"), 111, 500},
        {wxTRANSLATE("Assign IP manually"), 131, 500},
        {wxTRANSLATE("IP Address:"), 148, 155},
        {wxTRANSLATE("Subnet Mask:"), 172, 155},
        {wxTRANSLATE("Default Gateway:"), 196, 155},
        {wxTRANSLATE("Use DNS server from DHCP server"), 230, 500},
        {wxTRANSLATE("Assign DNS server manually"), 250, 500},
        {wxTRANSLATE("Primary DNS Server:"), 267, 155},
        {wxTRANSLATE("Secondary DNS Server:"), 291, 155},
    };
    for (const auto& label : labels)
        DrawTextInRect(wxGetTranslation(label.text), wxRect(45, label.y + PAGE_TOP + 2, label.width, 20),
                       PageFont(10), *wxBLACK);
    m_paintDC = nullptr;
}
