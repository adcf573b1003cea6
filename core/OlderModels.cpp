// The eight older device models.
#include "OlderModels.h"

bool IsOlderModelID(const wxString& modelID)
{
    // Scanned one by one with wxString equality; an id with a trailing blank such as "HDX310 "
    // matches none.
    static const char* const models[] = {"HDX-330", "HDX-330 MAX", "StoreCube", "QR-HUB2",
                                         "QR-HUB4", "HDX310",      "HDX-4400",  "HDX-4401"};
    for (const char* model : models)
        if (modelID == model)
            return true;
    return false;
}
