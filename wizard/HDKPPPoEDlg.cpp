// The PPPoE page of the configuration page: the device's PPPoE state and the settings to send.
#include "HDKPPPoEDlg.h"

#include <wx/bmpbuttn.h>
#include <wx/checkbox.h>
#include <wx/dcclient.h>
#include <wx/intl.h>
#include <wx/textctrl.h>

#include "DrawnLabel.h"
#include "HPTAppBase.h"
#include "NAS.h"
#include "PageFont.h"
#include "PageId.h"
#include "Pictures.h"

// Both buttons are bound by id. The page derives from HDKPageBase, so no wizard routing table
// applies.
wxBEGIN_EVENT_TABLE(HDKPPPoEDlg, HDKPageBase)
    EVT_BUTTON(ID_PPPOE_OK, HDKPPPoEDlg::OnOK)
    EVT_BUTTON(ID_PPPOE_CANCEL, HDKPPPoEDlg::OnCancel)
wxEND_EVENT_TABLE()

HDKPPPoEDlg::HDKPPPoEDlg(wxWindow* parent) : HDKPageBase(parent, ID_PPPOE_PAGE)
{
    // The shared page buttons are hidden because OK and Cancel replace them.
    HidePageButtons();
    m_title = _("PPPoE Configuration");
    m_user = new wxTextCtrl(this, ID_PPPOE_USER, "", wxPoint(240, 202), wxSize(130, 21));
    m_password = new wxTextCtrl(this, ID_PPPOE_PASSWORD, "", wxPoint(240, 227), wxSize(130, 21),
                                wxTE_PASSWORD);
    m_enable = new wxCheckBox(this, ID_PPPOE_ENABLE, "", wxPoint(28, 183));
    AttachDrawnLabel(m_enable, _("Enable PPPoE Connection"), PageFont(10), wxPoint(45, 185));
    m_okButton = CreatePictureButton(this, ID_PPPOE_OK, wxPoint(594, 363), "resource/btn_ok.png",
                                     "resource/btn_ok_on.png");
    m_cancelButton = CreatePictureButton(this, ID_PPPOE_CANCEL, wxPoint(665, 363),
                                         "resource/btn_cancel.png", "resource/btn_cancel_on.png");
}

void HDKPPPoEDlg::LoadSettings()
{
    const NAS* selected = &g_App->Selected();
    // With PPPoE off, the status reads Disable, the addresses read N/A and both login fields are
    // emptied.
    const bool on = selected->m_pppoeEnable != 0;
    m_enable->SetValue(on);
    m_status = on ? _("Enable") : _("Disable");
    m_ip = on ? selected->GetPPPoEIP() : _("N/A");
    m_netmask = on ? selected->m_pppoeMask : _("N/A");
    m_dns = on ? selected->GetPPPoEDNS() : _("N/A");
    m_user->SetValue(on ? selected->GetPPPoEUser() : wxString());
    m_password->SetValue(on ? selected->GetPPPoEPassword() : wxString());
    // Repaints so the drawn status and address texts show the new values.
    Refresh(true, nullptr);
}

void HDKPPPoEDlg::OnOK(wxCommandEvent&)
{
    NAS& pending = g_App->Pending();
    // The user and password are written only when the box is checked. Unchecking keeps the pending
    // record's earlier login and just turns PPPoE off.
    pending.m_pppoeEnable = m_enable->GetValue() ? 1 : 0;
    if (m_enable->GetValue()) {
        pending.SetPPPoEUser(m_user->GetValue());
        pending.SetPPPoEPassword(m_password->GetValue());
    }
    // OK and Cancel both return to the configuration page. Only OK writes to the pending record.
    SelectPage(PAGE_CONFIGURATION);
}

wxWindow* HDKPPPoEDlg::EnterButton() const
{
    return m_okButton;
}

void HDKPPPoEDlg::OnCancel(wxCommandEvent&)
{
    SelectPage(PAGE_CONFIGURATION);
}

void HDKPPPoEDlg::PaintPage(wxDC& dc)
{
    HDKPageBase::PaintPage(dc);
    const wxFont font = PageFont(10);
    const wxString labels[4] = {_("Status:"), _("IP:"), _("Netmask:"), _("DNS:")};
    const wxString values[4] = {m_status, m_ip, m_netmask, m_dns};
    // Rows are 20 pixels apart. For example, k = 2 (Netmask) is drawn at y = 123 + PAGE_TOP.
    for (int k = 0; k < 4; ++k) {
        const int y = 83 + 20 * k + PAGE_TOP;
        DrawTextInRect(labels[k], wxRect(28, y, 110, 20), font, *wxBLACK);
        DrawTextInRect(values[k], wxRect(140, y, 300, 20), font, *wxBLACK);
    }
    DrawTextInRect(_("Enable PPPoE Connection"), wxRect(45, 183 + PAGE_TOP + 2, 300, 20), font,
                   *wxBLACK);
    DrawTextInRect(_("PPPoE Username:"), wxRect(45, 202 + PAGE_TOP + 2, 190, 20), font, *wxBLACK);
    DrawTextInRect(_("PPPoE Password:"), wxRect(45, 227 + PAGE_TOP + 2, 190, 20), font, *wxBLACK);
}
