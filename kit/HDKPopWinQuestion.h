// The question pop-up: a warning's picture and message with OK and Cancel, shown modally by the
// pages before a step the user may not want; 0 for OK, 1 for Cancel and Esc.
#pragma once

#include "HDKPopWinMessage.h"

enum { ID_QUESTION_OK = 14593, ID_QUESTION_CANCEL = 14594 };

// The answer Enter and Space give until the user moves to the other button.
enum QuestionDefault { QUESTION_DEFAULT_OK, QUESTION_DEFAULT_CANCEL };

class HDKPopWinQuestion : public HDKPopWinMessage
{
public:
    HDKPopWinQuestion(wxWindow* parent, wxString message,
                      QuestionDefault answer = QUESTION_DEFAULT_OK);

private:
    wxDECLARE_EVENT_TABLE();
};
