// What the controller tells the wizard's apply page.
#pragma once

#include <wx/string.h>

// Implemented by the apply page; the controller calls the three operations in this order for
// every Progress packet (unless the selected device is an "HDX310").
class GoSetupPageReport
{
public:
    virtual ~GoSetupPageReport() = default;
    // Set the page's gauge (range 100) to the percentage; the controller keeps it in range.
    virtual void SetGauge(int percent) = 0;
    // Store and show the text of the device's current stage.
    virtual void SetStatusText(const wxString& text) = 0;
    // Set the page's tick count back to 0: each Progress packet restarts its time-out.
    virtual void ResetTicks() = 0;
};
