// The device's drive letters: one share mapped, or all of them brought under one login.
#include "DriveMapping.h"

#include "NetworkDrives.h"

namespace {

// A remote name the drive lookups would not hold (their buffer has room for 126 characters).
constexpr size_t MAX_REMOTE_NAME = 126;

} // namespace

int MapNetworkDrive(const wxString& localName, const wxString& remoteName, const wxString& user,
                    const wxString& password)
{
    NetworkDrives& drives = NetworkDrives::Get();
    const int ended = drives.CancelConnection(localName.empty() ? remoteName : localName, true);
    // A letter whose share has files open keeps it: that is why the letter cannot be had.
    if (!localName.empty() && ended == NETDRIVE_OPEN_FILES)
        return ended;
    return drives.AddConnection(localName, remoteName, user, password);
}

void ReconnectHostDrives(const wxString& ip, const wxString& share, const wxString& user,
                         const wxString& password)
{
    NetworkDrives& drives = NetworkDrives::Get();
    const wxString device = "\\\\" + ip;
    if (!share.empty())
        drives.CancelConnection(device + "\\" + share, true);
    drives.CancelConnection(device, true);
    for (char letter = 'Z'; letter >= 'A'; --letter) {
        const wxString localName = wxString(letter) + ":";
        wxString remoteName;
        const int result = drives.GetConnection(localName, remoteName);
        if (result != NETDRIVE_OK && result != NETDRIVE_CONNECTION_UNAVAIL)
            continue;
        if (remoteName.length() > MAX_REMOTE_NAME || !remoteName.Contains(device + "\\"))
            continue;
        MapNetworkDrive(localName, remoteName, user, password);
    }
}
