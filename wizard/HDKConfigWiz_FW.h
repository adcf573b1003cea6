// The wizard firmware page: a bare page until its own work builds it.
#pragma once

#include <wx/string.h>

#include "HDKPageBase.h"

class HDKConfigWiz_FW : public HDKPageBase
{
public:
    explicit HDKConfigWiz_FW(wxWindow* parent);
};
