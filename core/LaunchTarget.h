// Addresses of a device's shares for the file manager. Host and share texts come from the
// network, so they are checked before they reach a launcher.
#pragma once

#include <wx/string.h>

// True for a text that can stand as a host in an address: not empty, no control
// character, no blank and none of "/", "\", "@", "?", "#".
bool IsSafeHostText(const wxString& host);

// True for a share name: not empty, no control character, no "/" or "\", not "." or "..".
bool IsSafeShareText(const wxString& share);

// "smb://host/", or empty when the host is not safe.
wxString DeviceRootURI(const wxString& host);

// "smb://host/share/", or empty when the host or the share is not safe.
wxString DeviceShareURI(const wxString& host, const wxString& share);
