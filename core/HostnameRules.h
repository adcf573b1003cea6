// The rules a device host name must pass, shared by the wizard's general page and the configuration page.
#pragma once

#include <wx/string.h>

// The translated message of the first rule the name breaks, or an empty text when it passes:
// not empty, at most 15 characters, a first character A-Z or a-z, a last character other
// than '-' and '_', and only A-Z, a-z, 0-9, '-' and '_'.
wxString HostnameFault(const wxString& name);
