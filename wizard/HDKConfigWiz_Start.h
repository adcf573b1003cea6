// The wizard login page: the admin login, checked against the device before the wizard goes on.
#pragma once

#include <wx/bitmap.h>
#include <wx/string.h>
#include <wx/timer.h>

#include "HDKWizardPage.h"
#include "PageWait.h"

class wxTextCtrl;

enum { ID_START_TIMER = 4609 };

class HDKConfigWiz_Start : public HDKWizardPage
{
public:
    explicit HDKConfigWiz_Start(wxWindow* parent);

    // Shown: a new pending copy of the selected device, no wait, empty fields.
    void OnPageShown() override;
    // Empties both fields.
    void Clear();
    void OnNext(wxCommandEvent& event) override;
    void OnExit(wxCommandEvent& event) override;
    void PaintPage(wxDC& dc) override;
    void OnTimer(wxTimerEvent& event);

    wxTimer& GetTimer() { return m_timer; }
    bool IsWaiting() const { return m_wait.IsWaiting(); }

private:
    // Ends the login wait: the timer stops and Next can be pressed again.
    void EndWait();

    wxBitmap m_warningPicture;
    wxTextCtrl* m_user;
    wxTextCtrl* m_password;
    wxTimer m_timer;
    PageWait m_wait;

    wxDECLARE_EVENT_TABLE();
};
