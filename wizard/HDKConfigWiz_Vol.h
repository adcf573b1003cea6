// The wizard volume page: a bare page until its own work builds it.
#pragma once

#include <wx/string.h>

#include "HDKPageBase.h"

class HDKConfigWiz_Vol : public HDKPageBase
{
public:
    explicit HDKConfigWiz_Vol(wxWindow* parent);
};
