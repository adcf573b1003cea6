// The older install page: a bare page until its own work builds it.
#pragma once

#include <wx/string.h>

#include <wx/panel.h>

#include "InstallPageReport.h"

class HPTInstallDlg : public wxPanel, public InstallPageReport
{
public:
    explicit HPTInstallDlg(wxWindow* parent);
    // Left for this page's own work: do nothing yet.
    void OnTaskProgress(int percent) override;
    void OnInvalidFirmware() override;
    void OnInitHDDDone() override;
    void OnConnectionTimeout() override;
};
