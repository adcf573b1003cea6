// The older install page: a bare page until its own work builds it.
#pragma once

#include <wx/string.h>

#include <wx/panel.h>

class HPTInstallDlg : public wxPanel
{
public:
    explicit HPTInstallDlg(wxWindow* parent);
};
