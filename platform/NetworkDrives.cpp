// The backend in use for network drives, and the texts that name a connection.
#include "NetworkDrives.h"

#include <wx/utils.h>

#include "GioNetworkDrives.h"

namespace {

// One backend slot for the whole program, created empty on the first call; Get and Install share
// it.
std::unique_ptr<NetworkDrives>& Current()
{
    static std::unique_ptr<NetworkDrives> drives;
    return drives;
}

// Host and share texts come from the network: nothing that would change the address's meaning.
bool IsAddressText(const wxString& text, const wxString& reserved)
{
    // Rejects empty text, "." and "..", and any control character, DEL or reserved character. For
    // example, "my docs" passes as a share but not as a host, where space is reserved.
    if (text.empty() || text == "." || text == "..")
        return false;
    for (wxUniChar c : text)
        if (c < 0x20 || c == 0x7F || reserved.Find(c) != wxNOT_FOUND)
            return false;
    return true;
}

} // namespace

NetworkDrives::~NetworkDrives() = default;

NetworkDrives& NetworkDrives::Get()
{
    // The desktop backend is created lazily, so after Install(nullptr) the next Get makes a new
    // default one.
    if (!Current())
        // The same per-user data folder the program keeps its configuration in.
        Current() = std::make_unique<GioNetworkDrives>(wxGetHomeDir() + "/HDK/DriveLetters.conf");
    return *Current();
}

std::unique_ptr<NetworkDrives> NetworkDrives::Install(std::unique_ptr<NetworkDrives> drives)
{
    std::unique_ptr<NetworkDrives> previous = std::move(Current());
    Current() = std::move(drives);
    return previous;
}

bool IsDriveLetterName(const wxString& localName)
{
    // Upper case only: "z:" and "Z:\" are both refused.
    return localName.length() == 2 && localName[0] >= 'A' && localName[0] <= 'Z' &&
           localName[1] == ':';
}

bool SplitRemoteName(const wxString& remoteName, wxString& host, wxString& share)
{
    if (!remoteName.StartsWith("\\\\"))
        return false;
    const wxString rest = remoteName.Mid(2);
    host = rest.BeforeFirst('\\');
    share = rest.Find('\\') == wxNOT_FOUND ? wxString() : rest.AfterFirst('\\');
    if (!IsAddressText(host, " /\\@?#%"))
        return false;
    // For example, "\\srv" gives host "srv" and an empty share. "\\srv\" is refused, and so is
    // "\\srv\a\b", since a share may not hold a backslash.
    return share.empty() ? rest.Find('\\') == wxNOT_FOUND : IsAddressText(share, "/\\");
}

wxString RemoteNameToURI(const wxString& remoteName)
{
    wxString host, share;
    if (!SplitRemoteName(remoteName, host, share))
        return wxString();
    wxString uri = "smb://" + host + "/";
    if (share.empty())
        return uri;
    const std::string bytes = share.utf8_string();
    for (size_t i = 0; i < bytes.size(); ++i) {
        const unsigned char b = bytes[i];
        if (isalnum(b) || b == '-' || b == '.' || b == '_' || b == '~')
            uri += wxUniChar(b);
        else
            uri += wxString::Format("%%%02X", b);
    }
    return uri + "/";
}
