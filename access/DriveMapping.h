// Mapping a device's shares to drive letters, over the network-drive backend in use.
#pragma once

#include <wx/string.h>

// Maps remoteName ("\\IP\share" or "\\IP") to localName ("Z:"), or connects without a
// letter when localName is empty, after ending what was connected there before. Returns
// the connection's result code (NETDRIVE_OK on success); NETDRIVE_OPEN_FILES when the
// letter's share has files open and so stays as it was.
int MapNetworkDrive(const wxString& localName, const wxString& remoteName, const wxString& user,
                    const wxString& password);

// Maps every drive letter that points into the device at ip (connected or only
// remembered) again with these credentials, after ending the device's connections
// without a letter ("\\IP\share" when share is not empty, and "\\IP"). Failures are
// not reported: a letter that cannot be mapped again stays as cancelling left it.
void ReconnectHostDrives(const wxString& ip, const wxString& share, const wxString& user,
                         const wxString& password);
