// The wizard host name and time zone page: a bare page until its own work builds it.
#pragma once

#include <wx/string.h>

#include "HDKPageBase.h"

class HDKConfigWiz_General : public HDKPageBase
{
public:
    explicit HDKConfigWiz_General(wxWindow* parent);
    // Fills the host-name field from the selected record; left for this page's own work.
    void LoadHostname();
};
