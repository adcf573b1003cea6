// The older install network page: a bare page until its own work builds it.
#pragma once

#include <wx/string.h>

#include <wx/panel.h>

#include "InitNetworkPageReport.h"

class HPTInitNetworkDlg : public wxPanel, public InitNetworkPageReport
{
public:
    explicit HPTInitNetworkDlg(wxWindow* parent);
    // Left for this page's own work: do nothing yet.
    void UploadToolpack(const NAS& reply) override;
    void ShowFirmwarePage(bool initDisk) override;
    void ShowConnectionFail() override;
};
