// The older install confirm page: a bare page until its own work builds it.
#pragma once

#include <wx/string.h>

#include <wx/panel.h>

class HPTConfirmDlg : public wxPanel
{
public:
    explicit HPTConfirmDlg(wxWindow* parent);
};
