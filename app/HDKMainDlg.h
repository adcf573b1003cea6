// The device page: a bare page until its own work builds it.
#pragma once

#include <wx/string.h>

#include "DevicePageReport.h"
#include "HDKPageBase.h"

class HDKMainDlg : public HDKPageBase, public DevicePageReport
{
public:
    explicit HDKMainDlg(wxWindow* parent);
    // Left for this page's own work: does nothing yet.
    void ResetButtons();
    // Left for this page's own work: does nothing yet.
    void LayoutButtons();
    // The saved device answered: repaint the whole page.
    void RepaintDevicePage() override;
};
