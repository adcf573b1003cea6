// The older install network page: a bare page until its own work builds it.
#pragma once

#include <wx/string.h>

#include <wx/panel.h>

class HPTInitNetworkDlg : public wxPanel
{
public:
    explicit HPTInitNetworkDlg(wxWindow* parent);
};
