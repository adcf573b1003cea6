// Where the running program lives: its own file, read from /proc/self/exe.
#pragma once

#include <wx/string.h>

// The full path of the running executable, or an empty text when it cannot be read.
wxString GetProgramPath();
