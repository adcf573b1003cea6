// The question pop-up: a warning's picture and message with OK and Cancel, shown modally by the
// pages before a step the user may not want; 0 for OK, 1 for Cancel and Esc. It starts at
// Cancel: Enter and Space keep things as they are until the user moves to OK.
#pragma once

#include "HDKPopWinMessage.h"

enum { ID_QUESTION_OK = 14593, ID_QUESTION_CANCEL = 14594 };

class HDKPopWinQuestion : public HDKPopWinMessage
{
public:
    HDKPopWinQuestion(wxWindow* parent, wxString message);

private:
    wxDECLARE_EVENT_TABLE();
};
