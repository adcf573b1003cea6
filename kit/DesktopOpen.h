// Opening an address with the desktop's opener, and telling the user when it fails.
#pragma once

#include <wx/string.h>

class wxWindow;

// What the address opens in, for the message when that fails.
enum class DesktopTarget { Browser, FileManager };

// Opens uri with xdg-open; when it cannot be started or fails, a warning over parent (if
// it still exists) says so. The address itself is not shown: it may hold a login token.
void OpenOrWarn(wxWindow* parent, const wxString& uri, DesktopTarget target);
