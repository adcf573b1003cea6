// The wizard Ethernet page: a bare page until its own work builds it.
#pragma once

#include <wx/string.h>

#include "HDKPageBase.h"

class HDKConfigWiz_SetupEth : public HDKPageBase
{
public:
    explicit HDKConfigWiz_SetupEth(wxWindow* parent);
};
