// The older install firmware-path page: a bare page until its own work builds it.
#pragma once

#include <wx/string.h>

#include <wx/panel.h>

class HPTFWPathDlg : public wxPanel
{
public:
    explicit HPTFWPathDlg(wxWindow* parent);
};
