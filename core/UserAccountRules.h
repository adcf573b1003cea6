// The rules for the accounts the wizard adds, and the "name,password,role" entries that carry them.
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

// The translated message of the first rule a row breaks, or an empty text when it passes.
// A row without a name is no account and always passes. The password must not be empty, must
// have at most 14 characters and must hold none of ',', ';' and TAB (they separate the
// entry's fields and the entries on the wire); the name starts with A-Z or a-z, holds none of
// the forbidden characters, has at most 32 characters and is not a reserved name.
wxString UserAccountFault(const wxString& name, const wxString& password);

// Index of the first name that equals an earlier one (case-sensitive), or -1.
int FindRepeatedName(const wxArrayString& names);

// The entry of an account: name, ',', password, ',', role ("user" or "admin").
wxString MakeUserEntry(const wxString& name, const wxString& password, int accountType);

// Splits an entry: the name up to the first ',', the role after the last ',', the password
// between them (an entry with one ',' has a password and no role).
void SplitUserEntry(const wxString& entry, wxString& name, wxString& password, wxString& role);
