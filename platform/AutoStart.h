// Starting with the desktop session: an XDG autostart entry "HDK.desktop".
#pragma once

#include <wx/string.h>

// "$XDG_CONFIG_HOME/autostart/HDK.desktop" ("~/.config/autostart/HDK.desktop" without it).
wxString AutoStartEntryPath();

// True when the autostart entry exists.
bool IsAutoStartEntryPresent();

// Writes the entry that starts program; false when it cannot be written.
bool WriteAutoStartEntry(const wxString& program);

// Removes the entry; true when it is gone afterwards.
bool RemoveAutoStartEntry();

// One argument of an Exec line, quoted and escaped as desktop entries want it
// (quoting rules of the Exec key, then the escapes of a string value).
wxString QuoteExecArgument(const wxString& argument);
