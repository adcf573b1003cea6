// The PPPoE page: a bare page until its own work builds it.
#pragma once

#include <wx/string.h>

#include "HDKPageBase.h"

class HDKPPPoEDlg : public HDKPageBase
{
public:
    explicit HDKPPPoEDlg(wxWindow* parent);
};
