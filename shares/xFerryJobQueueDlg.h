// The xFerry job page: a bare page until its own work builds it.
#pragma once

#include <wx/string.h>

#include <wx/panel.h>

class xFerryJobQueueDlg : public wxPanel
{
public:
    explicit xFerryJobQueueDlg(wxWindow* parent);
};
