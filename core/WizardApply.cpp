// What the wizard's last steps decide without windows.
#include "WizardApply.h"

#include "NAS.h"

#include <wx/intl.h>

wxString StampSettingsTime(NAS& pending, const wxDateTime& now)
{
    // All three texts come from one clock reading, so the sent date, the sent time and the summary
    // cannot disagree across a minute change.
    pending.SetCurDate(now.Format("%Y-%m-%d"));
    pending.SetCurTime(now.Format("%H:%M:%S"));
    return now.Format("%Y-%m-%d %H:%M");
}

WizOutcome JudgeWizResult(int result, wxString& message)
{
    switch (result) {
    // Nothing is written to message while waiting or on success, so the caller's text stays as it
    // was.
    case WIZ_RESULT_PENDING:
        return WIZ_OUTCOME_WAITING;
    case WIZ_RESULT_OK:
        return WIZ_OUTCOME_DONE;
    case WIZ_RESULT_VOLUME_CREATE_FAILED:
        message = _("Failed to create a volume.");
        break;
    case WIZ_RESULT_USER_ADD_FAILED:
        message = _("Failed to add a user.");
        break;
    case WIZ_RESULT_VOLUME_DELETE_FAILED:
        message = _("Failed to delete a volume.");
        break;
    // An unreadable answer gets a message with no number.
    case WIZ_RESULT_UNREADABLE:
        message = _("The NAS reported an unknown result.");
        break;
    // Any other code, such as 7, reads "(7)" and still counts as a failure, so the wait ends.
    default:
        message = wxString::Format(_("The NAS reported an unknown result (%d)."), result);
        break;
    }
    return WIZ_OUTCOME_FAILED;
}
