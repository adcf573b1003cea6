// The wizard apply page: a bare page until its own work builds it.
#pragma once

#include <wx/string.h>

#include "HDKPageBase.h"

class HDKConfigWiz_GoSetup : public HDKPageBase
{
public:
    explicit HDKConfigWiz_GoSetup(wxWindow* parent);
};
