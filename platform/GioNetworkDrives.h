// Network drives of the desktop: the user's drive letters in a table of their own (a file
// only its owner can read) and the connections as SMB mounts of the desktop's GVfs.
#pragma once

#include <map>

#include <sys/types.h>

#include "NetworkDrives.h"

class GioNetworkDrives : public NetworkDrives
{
public:
    // tablePath: the file of the user's drive letters. A mount waits up to mountSeconds.
    explicit GioNetworkDrives(const wxString& tablePath, int mountSeconds = 30);

    int AddConnection(const wxString& localName, const wxString& remoteName, const wxString& user,
                      const wxString& password) override;
    int CancelConnection(const wxString& name, bool force) override;
    int GetConnection(const wxString& localName, wxString& remoteName) override;
    // Letters are this program's own here: none of them is a local disk.
    bool HoldsLocalDisk(const wxString& localName) override;

    const wxString& TablePath() const { return m_tablePath; }

private:
    using LetterTable = std::map<wxString, wxString>; // "Z:" -> "\\host\share"

    // Mounts every share of a connected server with the server's account.
    void MountShares(const wxString& remoteName, const wxString& user, const wxString& password,
                     const LetterTable& letters);
    LetterTable LoadTable() const;
    bool SaveTable(const LetterTable& letters) const;

    // Which file the cached table was read from, and as it was then.
    struct TableStamp
    {
        bool valid = false;
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = 0;
        time_t seconds = 0;
        long nanoseconds = 0;
        bool operator==(const TableStamp& o) const
        {
            return valid && o.valid && device == o.device && inode == o.inode && size == o.size &&
                   seconds == o.seconds && nanoseconds == o.nanoseconds;
        }
    };

    wxString m_tablePath;
    int m_mountSeconds;
    mutable LetterTable m_cached;
    mutable TableStamp m_cachedStamp;
};
