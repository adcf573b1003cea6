// Per-user settings of the program that live outside its data folder.
#pragma once

#include <wx/string.h>

// "$XDG_CONFIG_HOME/Kelvo/HDK.ini" (or under "~/.config"): the install
// folder's record, written by the installer and only read by the program.
wxString UserSettingsPath();

// The value "LOCATION" (the install folder) from the settings file; false
// when the file or the value is missing.
bool ReadInstallLocation(wxString& folder);
