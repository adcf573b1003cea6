// The share names a device reports, picked by permission.
#pragma once

#include <wx/arrstr.h>

// The names of the entries ("name,permission": the name is the text before the first
// comma, the permission the text after it) whose permission is exactly one of
// permissions, in the device's order.
wxArrayString SharesWithPermission(const wxArrayString& entries, const wxArrayString& permissions);
