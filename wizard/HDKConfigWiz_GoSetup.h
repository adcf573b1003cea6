// The wizard apply page: a bare page until its own work builds it.
#pragma once

#include <wx/string.h>

#include "GoSetupPageReport.h"
#include "HDKPageBase.h"

class HDKConfigWiz_GoSetup : public HDKPageBase, public GoSetupPageReport
{
public:
    explicit HDKConfigWiz_GoSetup(wxWindow* parent);
    // Left for this page's own work: do nothing yet.
    void SetGauge(int percent) override;
    void SetStatusText(const wxString& text) override;
    void ResetTicks() override;
};
