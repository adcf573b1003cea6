// Network drives kept in memory, with the answers of a real backend: for tests, which
// set up letters, local disks and failures and read back what was called.
#pragma once

#include <wx/arrstr.h>

#include <map>
#include <set>

#include "NetworkDrives.h"

class MemoryNetworkDrives : public NetworkDrives
{
public:
    struct Connection
    {
        wxString remoteName;
        wxString user;
        wxString password;
        bool connected = true;
    };

    int AddConnection(const wxString& localName, const wxString& remoteName, const wxString& user,
                      const wxString& password) override;
    int CancelConnection(const wxString& name, bool force) override;
    int GetConnection(const wxString& localName, wxString& remoteName) override;
    bool HoldsLocalDisk(const wxString& localName) override;

    // Set-up: a letter connected (or only remembered) to a remote name; a local disk.
    void SetLetter(const wxString& localName, const wxString& remoteName, bool connected = true);
    void SetLocalDisk(const wxString& localName) { m_localDisks.insert(localName); }
    // Connecting to remoteName fails with code (NETDRIVE_OK takes the failure away).
    void SetAddFailure(const wxString& remoteName, int code);
    // Another program holds files open on remoteName.
    void SetOpenFiles(const wxString& remoteName, bool open);

    // Read-back: the letters with their connections, the remote names connected without
    // a letter, and every call as "add Z: \\h\s user", "cancel Z: force" or "get Z:".
    const std::map<wxString, Connection>& Letters() const { return m_letters; }
    const std::map<wxString, Connection>& Letterless() const { return m_letterless; }
    const wxArrayString& Calls() const { return m_calls; }
    void ClearCalls() { m_calls.clear(); }

private:
    // True when a connection other than the one under `except` reaches remoteName.
    bool StillReached(const wxString& remoteName, const wxString& except) const;

    std::map<wxString, Connection> m_letters;
    std::map<wxString, Connection> m_letterless;
    std::set<wxString> m_localDisks;
    std::map<wxString, int> m_addFailures;
    std::set<wxString> m_openFiles;
    wxArrayString m_calls;
};
