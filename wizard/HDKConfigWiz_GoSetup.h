// The wizard's apply page: waits for the device to apply the settings, shows its progress and
// maps the chosen shares when it is done.
#pragma once

#include <wx/string.h>
#include <wx/timer.h>

#include "GoSetupPageReport.h"
#include "HDKWizardPage.h"
#include "PageWait.h"

class HDKGauge;

enum { ID_GOSETUP_GAUGE = 6658, ID_GOSETUP_TIMER = 6659 };

class HDKConfigWiz_GoSetup : public HDKWizardPage, public GoSetupPageReport
{
public:
    explicit HDKConfigWiz_GoSetup(wxWindow* parent);

    // Starts the wait for the apply request's answer: gauge 0, 120 silent seconds at most.
    void Arm();
    // Ends the wait without an outcome (the request could not be sent).
    void Disarm() { m_wait.Stop(); }

    // Progress from the controller.
    void SetGauge(int percent) override;
    void SetStatusText(const wxString& text) override;
    void ResetTicks() override;

    // Judges the selected record's result once a second.
    void OnTimer(wxTimerEvent& event);
    // Maps the shares chosen on the share page to free drive letters, from Z: down.
    void MapDrives();
    void PaintPage(wxDC& dc) override;

    // True while this page is the one shown: the program must not be ended from the tray then.
    bool IsApplying() const;

    HDKGauge* GetGauge() const { return m_gauge; }
    wxString GetStatusText() const { return m_statusText; }
    const PageWait& GetWait() const { return m_wait; }
    wxTimer& GetTimer() { return m_timer; }

private:
    // Tells the final page whether the device applied everything.
    void ShowOutcome(bool applied);

    HDKGauge* m_gauge = nullptr;
    wxString m_statusText;
    wxTimer m_timer;
    PageWait m_wait{&m_timer};

    wxDECLARE_EVENT_TABLE();
};
