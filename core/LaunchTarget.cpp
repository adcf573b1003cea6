#include "LaunchTarget.h"

#include <cctype>

#include "DeviceURL.h"

namespace {

// Code points below 0x20 and DEL (0x7f) count as control characters.
bool HasControlCharacter(const wxString& text)
{
    for (wxUniChar c : text)
        if (c.GetValue() < 0x20 || c.GetValue() == 0x7f)
            return true;
    return false;
}

} // namespace

bool IsSafeHostText(const wxString& host)
{
    return !host.empty() && !HasControlCharacter(host) &&
           host.find_first_of(" /\\@?#") == wxString::npos;
}

bool IsSafeShareText(const wxString& share)
{
    return !share.empty() && share != "." && share != ".." && !HasControlCharacter(share) &&
           share.find_first_of("/\\") == wxString::npos;
}

wxString DeviceRootURI(const wxString& host)
{
    return IsSafeHostText(host) ? "smb://" + host + "/" : wxString();
}

wxString DeviceShareURI(const wxString& host, const wxString& share)
{
    if (!IsSafeHostText(host) || !IsSafeShareText(share))
        return wxString();
    // The share is one path segment of the address: its UTF-8 bytes are percent-encoded
    // but for the unreserved characters.
    wxString segment;
    // Encodes the UTF-8 bytes, not the characters: "My Files" becomes "My%20Files" and "é" becomes
    // "%C3%A9".
    const wxScopedCharBuffer bytes = share.utf8_str();
    for (size_t i = 0; i < bytes.length(); ++i) {
        const unsigned char c = static_cast<unsigned char>(bytes.data()[i]);
        if (isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~')
            segment += wxUniChar(c);
        else
            segment += wxString::Format("%%%02X", c);
    }
    return "smb://" + host + "/" + segment + "/";
}

bool IsSafeWebURL(const wxString& url)
{
    const wxString lower = url.Lower();
    if (!lower.StartsWith("http://") && !lower.StartsWith("https://"))
        return false;
    return !HasControlCharacter(url) && url.find_first_of(" \\") == wxString::npos &&
           IsSafeHostText(HostOfURL(url));
}
