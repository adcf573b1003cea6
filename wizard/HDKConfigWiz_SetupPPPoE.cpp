// The wizard PPPoE page: its login into the pending record, and the ConfigNetwork request of a wired run.
#include "HDKConfigWiz_SetupPPPoE.h"

#include <wx/bmpbuttn.h>
#include <wx/dcclient.h>
#include <wx/intl.h>
#include <wx/textctrl.h>

#include "HDKConfigWiz_CheckNet.h"
#include "HPTAppBase.h"
#include "HPTPacket.h"
#include "NAS.h"
#include "PageFont.h"
#include "PageId.h"
#include "WizardPages.h"

namespace {

// Why a request could not be built, as the user is told.
const SendFault g_SendFaults[] = {
    {ENCODE_NO_KEY,
     wxTRANSLATE("The NAS has not reported a key to protect the PPPoE password. Please search for "
                 "the NAS again and retry.")},
    {ENCODE_ENCRYPT_FAILED, wxTRANSLATE("The PPPoE password is too long.")},
};

} // namespace

HDKConfigWiz_SetupPPPoE::HDKConfigWiz_SetupPPPoE(wxWindow* parent)
    : HDKPageBase(parent, ID_SETUPPPPOE_PAGE)
{
    const wxSize size(176, 21);
    m_user = new wxTextCtrl(this, ID_WIZPPPOE_USER, "", wxPoint(205, 121), size);
    m_password =
        new wxTextCtrl(this, ID_WIZPPPOE_PASSWORD, "", wxPoint(205, 145), size, wxTE_PASSWORD);
    m_verify = new wxTextCtrl(this, ID_WIZPPPOE_VERIFY, "", wxPoint(205, 169), size, wxTE_PASSWORD);
    m_title = _("Initialization Wizard");
    m_subtitle = _("Setup Network (Step 1 of 7)");
    m_description = _("Complete the PPPoE section only if you must use a username and password to "
                      "connect to the Internet.");
    m_skipButton->Show();
}

void HDKConfigWiz_SetupPPPoE::OnNext(wxCommandEvent&)
{
    const wxString user = m_user->GetValue();
    const wxString password = m_password->GetValue();
    if (user.empty() || password.empty() || m_verify->GetValue().empty()) {
        ShowWarning(
            this, _("Please input username and password, or press Skip button to skip this step."));
        return;
    }
    if (password != m_verify->GetValue()) {
        ShowWarning(this, _("The password verification failed, please re-enter the password."));
        return;
    }
    NAS* pending = g_App->m_controller.m_pending;
    if (pending == nullptr)
        return;
    pending->m_pppoeEnable = 1;
    pending->SetPPPoEUser(user);
    pending->SetPPPoEPassword(password);
    SendNetworkSettings();
}

void HDKConfigWiz_SetupPPPoE::OnSkip(wxCommandEvent&)
{
    SendNetworkSettings();
}

void HDKConfigWiz_SetupPPPoE::SendNetworkSettings()
{
    HPTController& controller = g_App->m_controller;
    if (controller.m_pending == nullptr)
        return;
    controller.m_pending->SetTask("WizardNetworkSetting");
    const int result = controller.SendConfigNetwork(*controller.m_pending);
    if (result != ENCODE_OK) {
        // Nothing went out: no wait, and the PPPoE password never travels unprotected.
        ShowWarning(this,
                    SendFaultMessage(
                        g_SendFaults, result,
                        _("The network settings could not be sent. Please check the entries.")));
        return;
    }
    if (auto* checkNet = FindPage<HDKConfigWiz_CheckNet>(m_notebook, PAGE_CHECKNET))
        checkNet->ArmWait();
    controller.m_acceptNetworkReply = 1;
    FollowRoute(m_notebook, PAGE_SETUPPPPOE, WIZ_NEXT);
}

void HDKConfigWiz_SetupPPPoE::OnBack(wxCommandEvent&)
{
    FollowRoute(m_notebook, PAGE_SETUPPPPOE, WIZ_BACK);
}

void HDKConfigWiz_SetupPPPoE::OnExit(wxCommandEvent&)
{
    FollowRoute(m_notebook, PAGE_SETUPPPPOE, WIZ_EXIT);
}

void HDKConfigWiz_SetupPPPoE::OnPaint(wxPaintEvent& event)
{
    HDKPageBase::OnPaint(event);
    wxPaintDC dc(this);
    m_paintDC = &dc;
    const wxFont font = PageFont(10);
    const struct
    {
        const char* text;
        int y;
    } lines[] = {
        {wxTRANSLATE("PPPoE Username:"), 121},
        {wxTRANSLATE("PPPoE Password:"), 145},
        {wxTRANSLATE("Verify Password:"), 169},
    };
    for (const auto& line : lines)
        DrawTextInRect(wxGetTranslation(line.text), wxRect(28, line.y + PAGE_TOP + 2, 170, 18),
                       font, *wxBLACK);
    m_paintDC = nullptr;
}
