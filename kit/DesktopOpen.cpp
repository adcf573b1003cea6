/*
 * Opens an address with the desktop's opener. If the opener reports a failure, a warning naming
 * the target (never the address) is queued on the parent, and it is shown only if that window
 * still exists when the queued call runs.
 */
#include "DesktopOpen.h"

#include <wx/intl.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include "FileManager.h"
#include "HDKPopWinWarning.h"

void OpenOrWarn(wxWindow* parent, const wxString& uri, DesktopTarget target)
{
    const wxString text =
        target == DesktopTarget::Browser
            ? _("The web browser could not be opened: the desktop's opener (xdg-open) is "
                "missing or failed.")
            : _("The file manager could not be opened: the desktop's opener (xdg-open) is "
                "missing or failed.");
    // A weak reference, because the failure callback can run after the parent is destroyed. It is
    // checked when the callback runs and again when the deferred call runs.
    wxWeakRef<wxWindow> window(parent);
    OpenWithDesktop(uri, [window, text] {
        // After the handler that launched, never inside the toolkit's process callback.
        if (window)
            window->CallAfter([window, text] {
                if (!window)
                    return;
                // The warning shows only the target text, never the uri.
                HDKPopWinWarning warning(window, text);
                warning.ShowModal();
            });
    });
}
