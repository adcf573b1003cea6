// Opening a place in the user's file manager.
#pragma once

#include <wx/string.h>

// Starts "xdg-open uri" without waiting, the address as a single argument (never through a
// shell). False when the program could not be started.
bool OpenInFileManager(const wxString& uri);
