// The drive letters the wizard gives a newly set-up device's shares.
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

// Maps "\\ip\share" for each share, in order, to the next free drive letter from Z: down. A
// letter is free only when it holds neither a network connection (live or remembered) nor a
// local disk. When no letter is left, that share and the ones after it are not mapped.
void MapSharesFromZ(const wxString& ip, const wxArrayString& shares, const wxString& user,
                    const wxString& password);
