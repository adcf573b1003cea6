// The eight older device models, which the program queries and shows differently.
#pragma once

#include <wx/string.h>

// True when the model id is exactly (case-sensitive, whole text) one of "HDX-330",
// "HDX-330 MAX", "StoreCube", "QR-HUB2", "QR-HUB4", "HDX310", "HDX-4400" and "HDX-4401".
bool IsOlderModelID(const wxString& modelID);
