// The wizard network check page: the device's answer to the wizard's ConfigNetwork request, or its time-out.
#include "HDKConfigWiz_CheckNet.h"

#include <wx/animate.h>
#include <wx/bmpbuttn.h>
#include <wx/dcclient.h>
#include <wx/intl.h>

#include "HDKConfigWiz_General.h"
#include "HPTAppBase.h"
#include "NAS.h"
#include "PageFont.h"
#include "PageId.h"
#include "WizardPages.h"

// The wait's timer and the page's show and hide events come in through this table; the replies
// come from the controller through the overrides.
wxBEGIN_EVENT_TABLE(HDKConfigWiz_CheckNet, HDKWizardPage)
    EVT_TIMER(ID_CHECKNET_TIMER, HDKConfigWiz_CheckNet::OnTimer)
    EVT_SHOW(HDKConfigWiz_CheckNet::OnShow)
wxEND_EVENT_TABLE()

HDKConfigWiz_CheckNet::HDKConfigWiz_CheckNet(wxWindow* parent)
    : HDKWizardPage(parent, ID_CHECKNET_PAGE, PAGE_CHECKNET), m_timer(this, ID_CHECKNET_TIMER),
      m_wait(&m_timer)
{
    m_animation = new wxAnimationCtrl(this, wxID_ANY, wxNullAnimation, wxPoint(361, 179),
                                      wxDefaultSize, wxBORDER_NONE);
    m_animation->LoadFile(wxGetTranslation("resource/loading.gif"));
    m_title = _("Initialization Wizard");
    m_subtitle = _("Setup Network");
    // All four buttons are hidden: the page is left only through FollowRoute, after a reply, a
    // failure or the time-out.
    for (wxWindow* button : {m_skipButton, m_backButton, m_nextButton, m_exitButton})
        button->Hide();
}

void HDKConfigWiz_CheckNet::OnPageShown()
{
    // Played only when the picture loaded; otherwise the control stays blank.
    if (m_animation->GetAnimation().IsOk())
        m_animation->Play();
}

void HDKConfigWiz_CheckNet::OnShow(wxShowEvent& event)
{
    // The animation's timer wakes the program a dozen times a second: it runs only
    // while the page is on screen.
    if (!event.IsShown())
        m_animation->Stop();
    event.Skip();
}

void HDKConfigWiz_CheckNet::ArmWait()
{
    // The wait lasts CHECKNET_WAIT_TICKS ticks of m_timer; OnTimer counts them down.
    m_wait.Arm(CHECKNET_WAIT_TICKS);
}

void HDKConfigWiz_CheckNet::EndWait()
{
    m_wait.Stop();
    // Every path that ends the wait also resets the controller's m_acceptNetworkReply to 0.
    g_App->m_controller.m_acceptNetworkReply = 0;
}

bool HDKConfigWiz_CheckNet::AnswerAwaited()
{
    // False when no wait is running; a wait still running while another page is current is ended,
    // so a late answer or tick is dropped.
    if (!m_wait.IsWaiting())
        return false;
    if (IsCurrentPage())
        return true;
    EndWait();
    return false;
}

void HDKConfigWiz_CheckNet::OnNetworkSetDone(const NAS& reply)
{
    if (!AnswerAwaited())
        return;
    // The device's new address is the one the rest of the program talks to.
    NAS& selected = g_App->Selected();
    // Only the addressing fields are copied; the host name and the rest of the selected record
    // stay as they were.
    selected.m_ip1 = reply.m_ip1;
    selected.m_mask1 = reply.m_mask1;
    selected.m_gateway1 = reply.m_gateway1;
    selected.m_dhcp = reply.m_dhcp;
    selected.m_dns1 = reply.m_dns1;
    selected.m_dns2 = reply.m_dns2;
    selected.m_dnsAuto = reply.m_dnsAuto;
    EndWait();
    FollowRoute(WIZ_SUCCESS);
}

void HDKConfigWiz_CheckNet::OnNetworkSetFailed()
{
    if (!AnswerAwaited())
        return;
    EndWait();
    ShowWarning(this, _("Network Setting failed. Please try again."));
    FollowRoute(WIZ_FAILURE);
}

void HDKConfigWiz_CheckNet::OnTimer(wxTimerEvent&)
{
    // Tick returns true once the wait has run out; every earlier tick returns here with nothing
    // done.
    if (!AnswerAwaited() || !m_wait.Tick())
        return;
    EndWait();
    ShowWarning(this, _("Configuration timeout. Please try again."));
    // Outside the default run, the general page reloads its host name before the route is taken.
    if (!CurrentWizardState(m_notebook).defaultRun)
        if (auto* general = FindPage<HDKConfigWiz_General>(m_notebook, PAGE_GENERAL))
            general->LoadHostname();
    FollowRoute(WIZ_TIMEOUT);
}

void HDKConfigWiz_CheckNet::PaintPage(wxDC& dc)
{
    HDKPageBase::PaintPage(dc);
    DrawTextInRect(_("Verifying the network connections..."), wxRect(282, 234 + PAGE_TOP, 247, 20),
                   PageFont(10), *wxBLACK);
}
