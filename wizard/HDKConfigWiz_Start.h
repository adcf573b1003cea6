// The wizard login page: a bare page until its own work builds it.
#pragma once

#include <wx/string.h>

#include "HDKPageBase.h"

class HDKConfigWiz_Start : public HDKPageBase
{
public:
    explicit HDKConfigWiz_Start(wxWindow* parent);
    // Shown: works on a copy of the selected device.
    void OnPageShown() override;
    // Left for this page's own work: does nothing yet.
    void Clear();
};
