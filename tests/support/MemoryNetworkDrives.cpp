// In-memory network drives that answer as the desktop's backend does.
#include "MemoryNetworkDrives.h"

int MemoryNetworkDrives::AddConnection(const wxString& localName, const wxString& remoteName,
                                       const wxString& user, const wxString& password)
{
    // The call is recorded before any checks, so refused calls show up as well; Trim drops the
    // trailing space when user is empty, giving "add Z: \\h\s".
    m_calls.Add(wxString::Format("add %s %s %s", localName, remoteName, user).Trim());
    wxString host, share;
    // Checks run in this order: bad letter, bad remote name, configured failure, letterless
    // connection, local disk, and finally a letter that is already held.
    if (!localName.empty() && !IsDriveLetterName(localName))
        return NETDRIVE_BAD_DEVICE;
    if (!SplitRemoteName(remoteName, host, share))
        return NETDRIVE_BAD_NET_NAME;
    const auto failure = m_addFailures.find(remoteName);
    if (failure != m_addFailures.end())
        return failure->second;
    const Connection connection{remoteName, user, password, true};
    if (localName.empty()) {
        // With no letter, a second add to the same remote name overwrites the first without
        // complaint.
        m_letterless[remoteName] = connection;
        return NETDRIVE_OK;
    }
    if (HoldsLocalDisk(localName))
        return NETDRIVE_ALREADY_ASSIGNED;
    const auto held = m_letters.find(localName);
    if (held != m_letters.end())
        return held->second.connected ? NETDRIVE_ALREADY_ASSIGNED : NETDRIVE_ALREADY_REMEMBERED;
    m_letters[localName] = connection;
    return NETDRIVE_OK;
}

int MemoryNetworkDrives::CancelConnection(const wxString& name, bool force)
{
    m_calls.Add(wxString::Format("cancel %s%s", name, force ? " force" : ""));
    // A drive-letter name is looked up among the letters; any other name is looked up among the
    // letterless connections.
    std::map<wxString, Connection>& table = IsDriveLetterName(name) ? m_letters : m_letterless;
    const auto held = table.find(name);
    if (held == table.end())
        return NETDRIVE_NOT_CONNECTED;
    const wxString remote = held->second.remoteName;
    // Open files block the cancel only while no other connected entry still reaches the same
    // remote; force changes nothing except the recorded call.
    if (held->second.connected && m_openFiles.count(remote) && !StillReached(remote, name))
        return NETDRIVE_OPEN_FILES;
    table.erase(held);
    return NETDRIVE_OK;
}

int MemoryNetworkDrives::GetConnection(const wxString& localName, wxString& remoteName)
{
    m_calls.Add("get " + localName);
    if (!IsDriveLetterName(localName))
        return NETDRIVE_BAD_DEVICE;
    const auto held = m_letters.find(localName);
    if (held == m_letters.end())
        return NETDRIVE_NOT_CONNECTED;
    remoteName = held->second.remoteName;
    // A remembered letter that is not connected still returns its remote name, together with
    // CONNECTION_UNAVAIL.
    return held->second.connected ? NETDRIVE_OK : NETDRIVE_CONNECTION_UNAVAIL;
}

bool MemoryNetworkDrives::HoldsLocalDisk(const wxString& localName)
{
    return m_localDisks.count(localName) > 0;
}

void MemoryNetworkDrives::SetLetter(const wxString& localName, const wxString& remoteName,
                                    bool connected)
{
    // User and password stay empty for letters set up this way.
    Connection connection;
    connection.remoteName = remoteName;
    connection.connected = connected;
    m_letters[localName] = connection;
}

void MemoryNetworkDrives::SetAddFailure(const wxString& remoteName, int code)
{
    // NETDRIVE_OK removes a configured failure, so a test can let later adds to that remote
    // succeed.
    if (code == NETDRIVE_OK)
        m_addFailures.erase(remoteName);
    else
        m_addFailures[remoteName] = code;
}

void MemoryNetworkDrives::SetOpenFiles(const wxString& remoteName, bool open)
{
    if (open)
        m_openFiles.insert(remoteName);
    else
        m_openFiles.erase(remoteName);
}

bool MemoryNetworkDrives::StillReached(const wxString& remoteName, const wxString& except) const
{
    // Both tables are searched; for example, with Z: and Y: both connected to \\h\s, cancelling Z:
    // finds Y: and so returns true.
    for (const auto* table : {&m_letters, &m_letterless})
        for (const auto& [name, connection] : *table)
            if (name != except && connection.remoteName == remoteName && connection.connected)
                return true;
    return false;
}
