// Login pop-up with the Auth exchange: sends the account, waits up to 20 ticks for the answer.
#include "HDKPopWinLoginAuth.h"

#include <wx/bmpbuttn.h>
#include <wx/intl.h>
#include <wx/textctrl.h>

#include "ContestWarning.h"
#include "HDKPopWinWarning.h"
#include "Keyboard.h"
#include "HPTAppBase.h"
#include "HPTController.h"
#include "HPTPacket.h"
#include "NAS.h"

wxBEGIN_EVENT_TABLE(HDKPopWinLoginAuth, HDKPopWinLogin)
    EVT_TIMER(ID_LOGINAUTH_TIMER, HDKPopWinLoginAuth::OnTimer)
wxEND_EVENT_TABLE()

HDKPopWinLoginAuth::HDKPopWinLoginAuth(wxWindow* parent, const wxString& caption,
                                       uint8_t shareRequest, uint8_t ftpRequest, int flags,
                                       wxString* userOut, wxString* passwordOut, bool* rememberOut,
                                       bool* guestOut)
    : HDKPopWinLogin(parent, caption, flags, userOut, passwordOut, rememberOut, guestOut),
      m_shareRequest(shareRequest), m_ftpRequest(ftpRequest), m_timer(this, ID_LOGINAUTH_TIMER)
{}

HDKPopWinLoginAuth::~HDKPopWinLoginAuth()
{
    m_timer.Stop();
}

void HDKPopWinLoginAuth::OnLogin(wxCommandEvent&)
{
    if (!Validate())
        return;
    // A guest logs in with an empty account.
    WriteResults(true);
    EnableButtons(false);
    StartAuth();
}

void HDKPopWinLoginAuth::StartAuth()
{
    if (WarnIfContested(this)) {
        EnableButtons(true);
        return;
    }
    HPTController& controller = g_App->m_controller;
    // Pending before the request leaves, so an answer that comes while it is sent is not
    // overwritten.
    g_App->Selected().m_result = AUTH_PENDING;
    if (controller.SendAuth(m_userOut ? *m_userOut : wxString(),
                            m_passwordOut ? *m_passwordOut : wxString(), m_shareRequest != 0,
                            m_ftpRequest != 0) != ENCODE_OK) {
        // Nothing was sent (a TAB or NUL pasted into a field): waiting would only end
        // in a misleading "not responding".
        Fail(_("The user name or password contains a character that cannot be sent to the NAS."));
        EnableButtons(true);
        return;
    }
    m_ticks = 0;
    m_tickLimit = 20;
    m_timer.Start(1000, wxTIMER_CONTINUOUS);
}

void HDKPopWinLoginAuth::OnTimer(wxTimerEvent&)
{
    // Esc during the check ended the pop-up: a late answer must not open a
    // warning over whatever the caller shows next.
    if (!IsModal()) {
        m_timer.Stop();
        return;
    }
    const int result = g_App->Selected().m_result;
    switch (result) {
    case AUTH_PENDING:
        if (++m_ticks > m_tickLimit)
            Fail(_("The NAS is not responding. Please check on it."));
        break;
    case AUTH_OK:
        m_timer.Stop();
        Finish(0);
        return;
    case AUTH_NO_SUCH_USER:
        Fail(_("No such user."));
        break;
    case AUTH_BAD_PASSWORD:
        Fail(_("Incorrect password."));
        SelectForRetyping(m_password);
        break;
    default:
        // A code the device should never send: without this the pop-up would wait
        // for ever with its buttons disabled.
        Fail(_("The NAS refused the login. Please try again."));
        break;
    }
    if (!m_timer.IsRunning())
        EnableButtons(true);
}

void HDKPopWinLoginAuth::Fail(const wxString& message)
{
    m_timer.Stop();
    HDKPopWinWarning warning(this, message);
    warning.ShowModal();
}
