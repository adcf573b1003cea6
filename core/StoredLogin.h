// A login as the configuration file keeps it under "/xFerry", "/Mount" or "/Web".
#pragma once

#include <wx/string.h>

class wxConfigBase;

// The three groups that hold a device login; the Guest flag lives under "/Mount" only.
enum class LoginGroup { XFerry, Mount, Web };

struct StoredLogin
{
    wxString user;
    wxString password; // in clear; stored Base64-encoded
    bool remember = false;
    bool guest = false;
};

// The group's keys; a missing text reads as empty, a missing flag as false, and a
// non-empty stored password is decoded.
StoredLogin ReadStoredLogin(const wxConfigBase& config, LoginGroup group);

// Writes user, encoded password and remember flag (and Guest under "/Mount").
void WriteStoredLogin(wxConfigBase& config, LoginGroup group, const StoredLogin& login);

// The group the importer's login offers: "/xFerry" when its user key exists (whatever it
// holds), else "/Mount" when its user key exists and Guest is off, else "/Web".
LoginGroup ChooseImporterLoginGroup(const wxConfigBase& config);
