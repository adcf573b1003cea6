// The information pop-up: a message with OK, shown modally by the pages.
#pragma once

#include "HDKPopWinMessage.h"

enum { ID_INFO_OK = 14337 };

class HDKPopWinInfo : public HDKPopWinMessage
{
public:
    HDKPopWinInfo(wxWindow* parent, wxString message);

private:
    wxDECLARE_EVENT_TABLE();
};
