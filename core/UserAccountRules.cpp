// The rules for the accounts the wizard adds, and the entries that carry them.
#include "UserAccountRules.h"

#include "SharedTables.h"

#include <wx/intl.h>
#include <wx/tokenzr.h>

namespace {
// Reported in this order: the first of the list that occurs in the name.
const char FORBIDDEN[] = "'\"/\\[]:|<>+;,?*=#!`@$%^&(){}~";
// Split on ':' and compared whole and case-sensitively, so "Root" is not reserved.
const char RESERVED[] =
    "root:nobody:admin:pc-guest:anonymous-ftp:password:ftp:anonymous:bin:daemon";
} // namespace

wxString UserAccountFault(const wxString& name, const wxString& password)
{
    // The name is checked first, so a row with no name passes whatever its password holds.
    if (name.empty())
        return wxString();
    if (password.empty())
        return _("Password must not be empty when the username is given.");
    if (password.length() > 14)
        return _("Password can't be longer than 14 characters.");
    // The checks run in this order and the first one broken is reported, so a password fault hides
    // any name fault.
    if (password.find_first_of(",;\t") != wxString::npos)
        return _("Password can't contain a comma, a semicolon or a tab.");
    const wxUniChar first = name[0];
    if (!((first >= 'A' && first <= 'Z') || (first >= 'a' && first <= 'z')))
        return _("Account must start with [A-Z, a-z]");
    // The characters are tried in FORBIDDEN's order, not the name's: for "a@b#" the message names
    // '#', since '#' comes before '@' in the list.
    for (const char* c = FORBIDDEN; *c != '\0'; ++c)
        if (name.find(*c) != wxString::npos)
            return wxString::Format(_("%s is not a valid character for user name."), wxString(*c));
    if (name.length() > 32)
        return _("Account can't be longer that 32 characters.");
    for (const wxString& reserved : wxStringTokenize(RESERVED, ":"))
        if (name == reserved)
            return wxString::Format(_("%s is a reserved user name."), name);
    return wxString();
}

int FindRepeatedName(const wxArrayString& names)
{
    // Each name is compared with every earlier one, and the later index is returned: {"a", "b",
    // "a"} gives 2.
    for (size_t i = 1; i < names.size(); ++i)
        for (size_t j = 0; j < i; ++j)
            if (names[i] == names[j])
                return static_cast<int>(i);
    return -1;
}

wxString MakeUserEntry(const wxString& name, const wxString& password, int accountType)
{
    // Only type 1 takes key 1; any other number, negative or out of range, takes key 0.
    return name + "," + password + "," + g_AccountTypeKeys[accountType == 1 ? 1 : 0];
}

void SplitUserEntry(const wxString& entry, wxString& name, wxString& password, wxString& role)
{
    name = entry.BeforeFirst(',');
    const wxString rest = entry.AfterFirst(',');
    // With a single ',' everything after it is the password, and the role is cleared.
    if (rest.Find(',') == wxNOT_FOUND) {
        password = rest;
        role.clear();
        return;
    }
    // The password runs from the first ',' to the last one: "bob,p,w,admin" gives password "p,w"
    // and role "admin".
    password = rest.BeforeLast(',');
    role = rest.AfterLast(',');
}
