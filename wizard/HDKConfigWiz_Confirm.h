// The wizard confirm page: a bare page until its own work builds it.
#pragma once

#include <wx/string.h>

#include "HDKPageBase.h"

class HDKConfigWiz_Confirm : public HDKPageBase
{
public:
    explicit HDKConfigWiz_Confirm(wxWindow* parent);
};
