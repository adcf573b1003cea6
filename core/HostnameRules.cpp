// The rules a device host name must pass.
#include "HostnameRules.h"

#include <wx/intl.h>

namespace {
// Plain ASCII ranges, so an accented letter fails every rule that asks for a letter.
bool IsAsciiLetter(wxUniChar c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsNameCharacter(wxUniChar c)
{
    return IsAsciiLetter(c) || (c >= '0' && c <= '9') || c == '-' || c == '_';
}
} // namespace

// The rules are checked in this order and only the first broken one is reported: "1a-" fails on
// its first character before its last is looked at.
wxString HostnameFault(const wxString& name)
{
    if (name.empty())
        return _("Please enter the hostname.");
    // Counts characters, not bytes.
    if (name.length() > 15)
        return _("The hostname can't be more than 15 characters.");
    if (!IsAsciiLetter(name[0]))
        return _("The first character of \n hostname must be [A-Z, a-z].");
    const wxUniChar last = name.Last();
    if (last == '-' || last == '_')
        return _("The last character of \n hostname can not be '-' or '_'.");
    for (wxUniChar c : name)
        if (!IsNameCharacter(c))
            return _("All characters must be \n composed of [A-Z, a-z, 0-9,-,_].");
    return wxString();
}
