// The configuration page: a bare page until its own work builds it.
#pragma once

#include <wx/string.h>

#include "HDKPageBase.h"

class HDKConfigDlg : public HDKPageBase
{
public:
    explicit HDKConfigDlg(wxWindow* parent);
};
