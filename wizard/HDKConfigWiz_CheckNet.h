// The wizard network check page: a bare page until its own work builds it.
#pragma once

#include <wx/string.h>

#include "HDKPageBase.h"

class HDKConfigWiz_CheckNet : public HDKPageBase
{
public:
    explicit HDKConfigWiz_CheckNet(wxWindow* parent);
};
