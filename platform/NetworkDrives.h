// Network drives: drive letters that stand for shares of a file server, and the
// connections behind them. One backend is in use at a time (NetworkDrives::Get).
#pragma once

#include <wx/string.h>

#include <memory>

// Result codes of the drive operations. The callers tell these values apart, so they
// keep the numbers the design gives them; the rest say why a connection failed.
enum NetworkDriveResult {
    NETDRIVE_OK = 0,
    NETDRIVE_BAD_NET_PATH = 53,         // the server cannot be reached
    NETDRIVE_BAD_NET_NAME = 67,         // no such share, or not a remote name
    NETDRIVE_ALREADY_ASSIGNED = 85,     // the letter already holds a connection or a disk
    NETDRIVE_TIMEOUT = 121,             // the server did not answer in time
    NETDRIVE_BAD_DEVICE = 1200,         // not a drive letter
    NETDRIVE_CONNECTION_UNAVAIL = 1201, // remembered, not connected
    NETDRIVE_ALREADY_REMEMBERED = 1202, // the letter is remembered for another connection
    NETDRIVE_FAILED = 1208,             // any other failure
    NETDRIVE_NO_NETWORK = 1222,         // no SMB client on this desktop
    NETDRIVE_CONNECTION_REFUSED = 1225, // nothing serves SMB at the address
    NETDRIVE_LOGON_FAILURE = 1326,      // user name or password refused
    NETDRIVE_NOT_CONNECTED = 2250,      // no connection under that name: a free letter
    NETDRIVE_OPEN_FILES = 2401          // files are open on the connection; it stays
};

class NetworkDrives
{
public:
    virtual ~NetworkDrives();

    // Connects remoteName ("\\host\share") to localName ("Z:"), or without a letter
    // when localName is empty; the letter is remembered for the user.
    virtual int AddConnection(const wxString& localName, const wxString& remoteName,
                              const wxString& user, const wxString& password) = 0;
    // Ends the connection of a letter ("Z:") and forgets the letter, or the connection
    // without a letter to a remote name. Never closes files other programs hold open:
    // then NETDRIVE_OPEN_FILES, even when force is set.
    virtual int CancelConnection(const wxString& name, bool force) = 0;
    // The remote name of a letter: NETDRIVE_OK when connected, NETDRIVE_CONNECTION_UNAVAIL
    // when only remembered, NETDRIVE_NOT_CONNECTED for a free letter.
    virtual int GetConnection(const wxString& localName, wxString& remoteName) = 0;
    // True when the letter holds a local disk (and so is neither free nor a network drive).
    virtual bool HoldsLocalDisk(const wxString& localName) = 0;

    // The backend in use: the one installed, else the desktop's own for this user.
    static NetworkDrives& Get();
    // Puts a backend in use (tests install an in-memory one); returns the previous one.
    static std::unique_ptr<NetworkDrives> Install(std::unique_ptr<NetworkDrives> drives);
};

// True for "A:" to "Z:".
bool IsDriveLetterName(const wxString& localName);

// Splits "\\host\share" (or "\\host") into its host and share texts; false for any
// other text, or a host or share that could not stand in an address.
bool SplitRemoteName(const wxString& remoteName, wxString& host, wxString& share);

// The address of a remote name for the desktop's SMB client: "smb://host/share/"
// (the share percent-encoded), "smb://host/" without a share; empty when not a remote name.
wxString RemoteNameToURI(const wxString& remoteName);
