// The configuration page: a set-up device's host name and network settings, changed without the wizard.
#include "HDKConfigDlg.h"

#include <wx/bmpbuttn.h>
#include <wx/dcclient.h>
#include <wx/intl.h>
#include <wx/textctrl.h>

#include "ContestWarning.h"
#include "HDKPPPoEDlg.h"
#include "HDKPopWinLogin.h"
#include "HPTPacket.h"
#include "HPTAppBase.h"
#include "NAS.h"
#include "PageFont.h"
#include "PageId.h"
#include "Pictures.h"
#include "WizardPages.h"

// The two pairs of radio buttons and the PPPoE button reach this page through the table; Next and
// Exit come through the base page's overrides.
wxBEGIN_EVENT_TABLE(HDKConfigDlg, HDKPageBase)
    EVT_RADIOBUTTON(ID_CONFIG_DHCP, HDKConfigDlg::OnRadioDHCP)
    EVT_RADIOBUTTON(ID_CONFIG_STATIC, HDKConfigDlg::OnRadioStaticIP)
    EVT_RADIOBUTTON(ID_CONFIG_DNS_AUTO, HDKConfigDlg::OnRadioDNSAuto)
    EVT_RADIOBUTTON(ID_CONFIG_DNS_MANUAL, HDKConfigDlg::OnRadioDNSManual)
    EVT_BUTTON(ID_CONFIG_PPPOE, HDKConfigDlg::OnButtonPPPoE)
wxEND_EVENT_TABLE()

static_assert(ID_CONFIG_DNS2 == ID_CONFIG_DHCP + 8, "the address controls take nine ids in a row");

namespace {
// Why the request could not be built, as the user is told.
const SendFault g_SendFaults[] = {
    {ENCODE_NO_KEY, wxTRANSLATE("This NAS reports no key to protect the admin password. Change its "
                                "settings on its web administration page instead.")},
    {ENCODE_ENCRYPT_FAILED,
     wxTRANSLATE("The PPPoE password is too long for the NAS's key. Enter a shorter PPPoE "
                 "password on the PPPoE page.")},
    {ENCODE_ADMIN_ENCRYPT_FAILED,
     wxTRANSLATE("The admin password is too long for the NAS's key. Set a shorter one on the NAS's "
                 "web administration page.")},
};
} // namespace

HDKConfigDlg::HDKConfigDlg(wxWindow* parent) : HDKPageBase(parent, ID_CONFIG_PAGE)
{
    m_title = _("Configuration");
    m_subtitle = _("NAS hostname and network settings");
    // Back is hidden: this page is left through OnNext or OnExit, and both select PAGE_MAIN.
    m_backButton->Hide();
    m_pppoeButton = CreatePictureButton(this, ID_CONFIG_PPPOE, wxPoint(29, 344),
                                        "resource/t_pppoe.png", "resource/t_pppoe_on.png");
    m_hostname = new wxTextCtrl(this, wxID_ANY, "", wxPoint(205, 86), wxSize(176, 21));
    // The address controls take consecutive ids from ID_CONFIG_DHCP; the enum and the
    // static_assert keep those ids a run of nine ending at ID_CONFIG_DNS2.
    m_network.Create(this, ID_CONFIG_DHCP, 111);
}

void HDKConfigDlg::OnRadioDHCP(wxCommandEvent&)
{
    m_network.SelectDHCP();
}

void HDKConfigDlg::OnRadioStaticIP(wxCommandEvent&)
{
    m_network.SelectStatic();
}

void HDKConfigDlg::OnRadioDNSAuto(wxCommandEvent&)
{
    // Automatic DNS greys out both DNS address fields; manual DNS turns them back on.
    m_network.EnableDNSFields(false);
}

void HDKConfigDlg::OnRadioDNSManual(wxCommandEvent&)
{
    m_network.EnableDNSFields(true);
}

void HDKConfigDlg::LoadFromDevice()
{
    const NAS& selected = g_App->Selected();
    // Filled from the selected record, so the entries start from the device's state as last
    // reported, not from any earlier edits.
    m_hostname->SetValue(selected.GetHostname());
    m_network.Load(selected);
}

bool HDKConfigDlg::ValidateNetwork()
{
    return m_network.Validate(this);
}

void HDKConfigDlg::OnButtonPPPoE(wxCommandEvent&)
{
    // The PPPoE page reloads its settings before it is shown; when it cannot be found it is still
    // selected.
    if (auto* pppoe = FindPage<HDKPPPoEDlg>(m_notebook, PAGE_PPPOE))
        pppoe->LoadSettings();
    SelectPage(PAGE_PPPOE);
}

void HDKConfigDlg::OnNext(wxCommandEvent&)
{
    // Checks run in order, network, host name, then the contest warning; the first that fails ends
    // the press after its own warning.
    if (!ValidateNetwork() || !ValidateHostname(this, m_hostname->GetValue()) ||
        WarnIfContested(this))
        return;
    HPTController& controller = g_App->m_controller;
    NAS* selected = &g_App->Selected();
    NAS* pending = &g_App->Pending();
    wxString user = "admin";
    wxString password;
    // The pop-up shows a given user name only as a remembered one; its box stays hidden.
    bool remembered = true;
    // The user name stays fixed at "admin"; only the password is asked for.
    HDKPopWinLogin login(this, selected->GetModelID(),
                         LOGIN_SHOW_USER | LOGIN_LOCK_USER | LOGIN_SHOW_PASSWORD, &user, &password,
                         &remembered, nullptr);
    // Another host may have answered as the device while the password was typed.
    if (login.ShowModal() != 0 || WarnIfContested(this))
        return;
    // Only the pending record takes the edits; the selected one stays as the device reported it,
    // and the controller gets both.
    pending->m_hostname = m_hostname->GetValue();
    m_network.Store(*pending);
    pending->SetAdminPassword(password);
    // Any code other than ENCODE_OK means nothing went out; the three codes in g_SendFaults get
    // their own text, any other the general one.
    const int result = controller.SendConfiguration(*selected, *pending);
    if (result != ENCODE_OK) {
        // Nothing went out: say so, instead of returning as if the device had it.
        ShowWarning(
            this, SendFaultMessage(g_SendFaults, result,
                                   _("The settings could not be sent. Please check the entries.")));
        return;
    }
    // The page closes once the request is out; a refusal arrives later through
    // OnConfigurationRefused.
    SelectPage(PAGE_MAIN);
}

void HDKConfigDlg::OnConfigurationRefused()
{
    // After the controller has finished with the reply: the pop-up runs a loop of its own.
    CallAfter([this] {
        // Shown on the page, not the pop-up, which is gone by then; the pending record is left as
        // it was.
        ShowWarning(this, _("The NAS refused the new settings: nothing was changed. The admin "
                            "password may be wrong; please try again."));
    });
}

void HDKConfigDlg::OnExit(wxCommandEvent&)
{
    SelectPage(PAGE_MAIN);
}

void HDKConfigDlg::PaintPage(wxDC& dc)
{
    HDKPageBase::PaintPage(dc);
    DrawTextInRect(_("NAS Hostname:"), wxRect(45, 86 + PAGE_TOP + 2, 155, 20), PageFont(10),
                   *wxBLACK);
    // The network labels are drawn by the same object that owns the address controls, so labels
    // and fields stay together.
    m_network.DrawLabels(*this, 500, 20);
}
