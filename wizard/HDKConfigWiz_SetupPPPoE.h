// The wizard PPPoE page: an optional PPPoE login, then the network settings go to the device.
#pragma once

#include <wx/string.h>

#include "HDKWizardPage.h"

class NAS;
class wxTextCtrl;

enum { ID_WIZPPPOE_USER = 7170, ID_WIZPPPOE_PASSWORD = 7171, ID_WIZPPPOE_VERIFY = 7172 };

class HDKConfigWiz_SetupPPPoE : public HDKWizardPage
{
public:
    explicit HDKConfigWiz_SetupPPPoE(wxWindow* parent);

    void OnSkip(wxCommandEvent& event) override;
    void OnNext(wxCommandEvent& event) override;
    void PaintPage(wxDC& dc) override;

private:
    // Sends a ConfigNetwork request built from request (its task set); the send's result.
    int Send(NAS& request);
    // A request that could not be built: the reason in a warning; the page stays current.
    void ShowSendFault(int result);
    // Arms the network check page's wait and moves on to it.
    void WaitForTheDevice();

    wxTextCtrl* m_user;
    wxTextCtrl* m_password;
    wxTextCtrl* m_verify;
};
