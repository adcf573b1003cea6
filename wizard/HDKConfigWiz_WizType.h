// The wizard type page: a bare page until its own work builds it.
#pragma once

#include <wx/string.h>

#include "HDKPageBase.h"

class HDKConfigWiz_WizType : public HDKPageBase
{
public:
    explicit HDKConfigWiz_WizType(wxWindow* parent);
};
