// The wizard final page: a bare page until its own work builds it.
#pragma once

#include <wx/string.h>

#include "HDKPageBase.h"

class HDKConfigWiz_Final : public HDKPageBase
{
public:
    explicit HDKConfigWiz_Final(wxWindow* parent);
};
