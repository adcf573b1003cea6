// The login pop-up that checks the account against the selected device before it closes.
#pragma once

#include <cstdint>

#include <wx/timer.h>

#include "HDKPopWinLogin.h"

enum { ID_LOGINAUTH_TIMER = 14593 };

// Editing (buttons enabled, timer stopped) or checking (buttons disabled, timer running):
// a valid entry sends an Auth request and polls the selected record's result once a second.
class HDKPopWinLoginAuth : public HDKPopWinLogin
{
public:
    // userOut and passwordOut must be given: the check sends from them.
    HDKPopWinLoginAuth(wxWindow* parent, const wxString& caption, uint8_t shareRequest,
                       uint8_t ftpRequest, int flags, wxString* userOut, wxString* passwordOut,
                       bool* rememberOut, bool* guestOut);
    ~HDKPopWinLoginAuth() override;

    void OnLogin(wxCommandEvent& event) override;
    void OnTimer(wxTimerEvent& event);
    void StartAuth();

    wxTimer& GetTimer() { return m_timer; }
    int GetTicks() const { return m_ticks; }

private:
    // Stops the wait and shows why the login failed.
    void Fail(const wxString& message);

    uint8_t m_shareRequest;
    uint8_t m_ftpRequest;
    int m_ticks = 0;
    int m_tickLimit = 20;
    wxTimer m_timer;

    wxDECLARE_EVENT_TABLE();
};
