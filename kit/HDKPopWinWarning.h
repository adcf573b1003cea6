// The warning pop-up: a message with OK, shown modally by the pages.
#pragma once

#include "HDKPopWinMessage.h"

enum { ID_WARNING_OK = 14081 };

class HDKPopWinWarning : public HDKPopWinMessage
{
public:
    HDKPopWinWarning(wxWindow* parent, wxString message);

private:
    wxDECLARE_EVENT_TABLE();
};
