// The wizard share mapping page: a bare page until its own work builds it.
#pragma once

#include <wx/string.h>

#include "HDKPageBase.h"

class HDKConfigWiz_Mount : public HDKPageBase
{
public:
    explicit HDKConfigWiz_Mount(wxWindow* parent);
};
