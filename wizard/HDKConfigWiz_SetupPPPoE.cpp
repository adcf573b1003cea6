// The wizard PPPoE page: its login into the pending record, and the ConfigNetwork request of a wired run.
#include "HDKConfigWiz_SetupPPPoE.h"

#include <wx/bmpbuttn.h>
#include <wx/dcclient.h>
#include <wx/intl.h>
#include <wx/textctrl.h>

#include "ContestWarning.h"
#include "HDKConfigWiz_CheckNet.h"
#include "HDKPopWinQuestion.h"
#include "HPTAppBase.h"
#include "HPTPacket.h"
#include "NAS.h"
#include "PageFont.h"
#include "PageId.h"
#include "WizardPages.h"

namespace {

// Why a request could not be built, as the user is told.
const SendFault g_SendFaults[] = {
    {ENCODE_NO_KEY, wxTRANSLATE("The NAS reports no key to protect the PPPoE password. Press Skip "
                                "to set up the network without PPPoE.")},
    {ENCODE_ENCRYPT_FAILED,
     wxTRANSLATE(
         "The PPPoE password is too long for the NAS's key. Enter a shorter one, or press Skip.")},
};

} // namespace

HDKConfigWiz_SetupPPPoE::HDKConfigWiz_SetupPPPoE(wxWindow* parent)
    : HDKWizardPage(parent, ID_SETUPPPPOE_PAGE, PAGE_SETUPPPPOE)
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
    NAS& pending = g_App->Pending();
    // The login goes into the pending record only once a request carrying it went out: a
    // refused one leaves Skip with the settings as they were.
    NAS request(pending);
    request.m_pppoeEnable = 1;
    request.SetPPPoEUser(user);
    request.SetPPPoEPassword(password);
    const int result = Send(request);
    if (result != ENCODE_OK) {
        ShowSendFault(result);
        return;
    }
    pending.m_pppoeEnable = 1;
    pending.SetPPPoEUser(user);
    pending.SetPPPoEPassword(password);
    pending.SetTask(request.GetTask());
    WaitForTheDevice();
}

void HDKConfigWiz_SetupPPPoE::OnSkip(wxCommandEvent&)
{
    NAS& pending = g_App->Pending();
    int result = Send(pending);
    if (result == ENCODE_NO_KEY || result == ENCODE_ENCRYPT_FAILED) {
        // The device's own PPPoE password cannot travel protected; the only request that can
        // go carries no PPPoE items, which turns PPPoE off on the device: only if the user says,
        // so the keys that answer at once (the question starts at Cancel) keep PPPoE.
        HDKPopWinQuestion question(this,
                                   _("The NAS's key cannot protect its PPPoE password. Send "
                                     "the network settings with PPPoE turned off?"));
        if (question.ShowModal() != 0)
            return;
        NAS request(pending);
        request.m_pppoeEnable = 0;
        result = Send(request);
    }
    if (result != ENCODE_OK) {
        ShowSendFault(result);
        return;
    }
    WaitForTheDevice();
}

int HDKConfigWiz_SetupPPPoE::Send(NAS& request)
{
    request.SetTask("WizardNetworkSetting");
    return g_App->m_controller.SendConfigNetwork(request);
}

void HDKConfigWiz_SetupPPPoE::ShowSendFault(int result)
{
    if (result == SEND_CONTESTED) {
        WarnIfContested(this);
        return;
    }
    // Nothing went out: no wait, and the PPPoE password never travels unprotected.
    ShowWarning(this, SendFaultMessage(
                          g_SendFaults, result,
                          _("The network settings could not be sent. Please check the entries.")));
}

void HDKConfigWiz_SetupPPPoE::WaitForTheDevice()
{
    if (auto* checkNet = FindPage<HDKConfigWiz_CheckNet>(m_notebook, PAGE_CHECKNET))
        checkNet->ArmWait();
    g_App->m_controller.m_acceptNetworkReply = 1;
    FollowRoute(WIZ_NEXT);
}

void HDKConfigWiz_SetupPPPoE::PaintPage(wxDC& dc)
{
    HDKPageBase::PaintPage(dc);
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
}
