// The drive letters the wizard gives a newly set-up device's shares.
#include "WizardDrives.h"

#include "DriveMapping.h"
#include "NetworkDrives.h"

void MapSharesFromZ(const wxString& ip, const wxArrayString& shares, const wxString& user,
                    const wxString& password)
{
    NetworkDrives& drives = NetworkDrives::Get();
    char letter = 'Z';
    for (const wxString& share : shares) {
        const wxString remote = "\\\\" + ip + "\\" + share;
        bool mapped = false;
        while (!mapped && letter >= 'A') {
            const wxString local = wxString(letter) + ":";
            // The letter is stepped down before it is tested, so a busy letter is skipped for
            // good. For example, with Z: taken and Y: free, the first share gets Y: and the next
            // search starts at X:.
            --letter;
            wxString connected;
            if (drives.GetConnection(local, connected) == NETDRIVE_NOT_CONNECTED &&
                !drives.HoldsLocalDisk(local)) {
                MapNetworkDrive(local, remote, user, password);
                mapped = true;
            }
        }
        // Once the letters run past A, the remaining shares are not tried.
        if (!mapped)
            return;
    }
}
