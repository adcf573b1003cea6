// What the wizard's last steps decide without windows: the clock stamp of the settings
// summary and the judgement of the device's answer to the apply request.
#pragma once

#include <wx/datetime.h>
#include <wx/string.h>

class NAS;

// Stamps the pending record's CURDATE ("%Y-%m-%d") and CURTIME ("%H:%M:%S") from one reading of
// the clock and returns the same moment as the summary shows it ("%Y-%m-%d %H:%M").
wxString StampSettingsTime(NAS& pending, const wxDateTime& now);

enum WizOutcome {
    WIZ_OUTCOME_WAITING, // no answer yet
    WIZ_OUTCOME_DONE,    // the device applied everything
    WIZ_OUTCOME_FAILED   // the device reported a failure (message given)
};

// Judges the selected record's result field after a WIZ_Config request. Codes 1 to 3 carry
// their translated message; any other code but -1 and 0 is a failure too, so an odd answer
// never leaves the apply page waiting.
WizOutcome JudgeWizResult(int result, wxString& message);
