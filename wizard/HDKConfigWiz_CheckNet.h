// The wizard network check page: waits while the device applies the network settings just sent.
#pragma once

#include <wx/string.h>
#include <wx/timer.h>

#include "CheckNetPageReport.h"
#include "HDKWizardPage.h"
#include "PageWait.h"

class wxAnimationCtrl;

enum { ID_CHECKNET_TIMER = 5377 };

class HDKConfigWiz_CheckNet : public HDKWizardPage, public CheckNetPageReport
{
public:
    explicit HDKConfigWiz_CheckNet(wxWindow* parent);

    // Starts the wait for the device's answer; run by the page that sends the request.
    void ArmWait();

    void OnPageShown() override;
    void OnNetworkSetDone(const NAS& reply) override;
    void OnNetworkSetFailed() override;
    void OnTimer(wxTimerEvent& event);
    void PaintPage(wxDC& dc) override;

    wxTimer& GetTimer() { return m_timer; }
    bool IsWaiting() const { return m_wait.IsWaiting(); }

private:
    // Ends the wait: the timer stops and the controller drops later network replies.
    void EndWait();
    void OnShow(wxShowEvent& event);
    // True while an answer concerns this page: a wait runs and the page is current. A wait
    // whose page was left through the main frame ends here, silently.
    bool AnswerAwaited();

    wxAnimationCtrl* m_animation;
    wxTimer m_timer;
    PageWait m_wait;

    wxDECLARE_EVENT_TABLE();
};
