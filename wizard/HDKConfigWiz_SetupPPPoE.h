// The wizard PPPoE page: a bare page until its own work builds it.
#pragma once

#include <wx/string.h>

#include "HDKPageBase.h"

class HDKConfigWiz_SetupPPPoE : public HDKPageBase
{
public:
    explicit HDKConfigWiz_SetupPPPoE(wxWindow* parent);
};
