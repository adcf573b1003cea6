// Addresses of a device for the file manager and the browser. Host, share and URL texts
// come from the network, so they are checked before they reach a launcher.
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

// True for an http or https URL (scheme in any case) with a safe host, and no control
// character, blank or "\" anywhere (a browser reads "\" as "/", which moves the host).
bool IsSafeWebURL(const wxString& url);
