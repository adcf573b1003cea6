// The wizard admin password page: a bare page until its own work builds it.
#pragma once

#include <wx/string.h>

#include "HDKPageBase.h"

class HDKConfigWiz_Passwd : public HDKPageBase
{
public:
    explicit HDKConfigWiz_Passwd(wxWindow* parent);
    // Shown: empty fields.
    void OnPageShown() override;
    // Left for this page's own work: does nothing yet.
    void Clear();
};
