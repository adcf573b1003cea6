// The wizard user accounts page: a bare page until its own work builds it.
#pragma once

#include <wx/string.h>

#include "HDKPageBase.h"

class HDKConfigWiz_Adduser : public HDKPageBase
{
public:
    explicit HDKConfigWiz_Adduser(wxWindow* parent);
    // Shown: the device's users.
    void OnPageShown() override;
    // Left for this page's own work: does nothing yet.
    void LoadUsers();
};
