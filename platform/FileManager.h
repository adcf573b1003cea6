// Opening a place with the desktop's opener (xdg-open): the file manager for smb://
// addresses and folders, the web browser for http addresses.
#pragma once

#include <functional>

#include <wx/string.h>

// Starts "xdg-open uri" without waiting, the address as a single argument (never through a
// shell). onFailure, when given, runs on the GUI thread if xdg-open cannot be started or
// ends with a failure (at once when it was not started). False when it was not started.
bool OpenWithDesktop(const wxString& uri, std::function<void()> onFailure = {});
