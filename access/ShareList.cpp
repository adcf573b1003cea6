// Picking a device's shares by their permission text.
#include "ShareList.h"

wxArrayString SharesWithPermission(const wxArrayString& entries, const wxArrayString& permissions)
{
    wxArrayString names;
    for (const wxString& entry : entries) {
        // An entry without a comma has no permission and is skipped; Index with true compares
        // case-sensitively, so "RW" does not match "rw".
        if (entry.Find(',') == wxNOT_FOUND)
            continue;
        if (permissions.Index(entry.AfterFirst(','), true) != wxNOT_FOUND)
            names.Add(entry.BeforeFirst(','));
    }
    return names;
}
