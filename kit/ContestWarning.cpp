// The warning that more than one host answers for the selected device.
#include "ContestWarning.h"

#include <wx/intl.h>

#include "HDKPopWinWarning.h"
#include "HPTAppBase.h"
#include "InetAddress.h"

bool WarnIfContested(wxWindow* parent)
{
    // An empty list means no rival hosts answer, so nothing is shown.
    const std::vector<uint32_t> rivals = g_App->m_controller.SelectedRivals();
    if (rivals.empty())
        return false;
    HDKPopWinWarning warning(
        parent, wxString::Format(_("More than one host answers as this NAS (%s). Nothing is sent "
                                   "to it until a new discovery hears it from one only."),
                                 AddressListText(rivals)));
    // The call blocks until the warning is closed, and true is returned however it was closed.
    warning.ShowModal();
    return true;
}
