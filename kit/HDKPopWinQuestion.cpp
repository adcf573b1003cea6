// The question pop-up: the warning's picture and shape colour, OK and Cancel.
#include "HDKPopWinQuestion.h"

#include "Palette.h"

wxBEGIN_EVENT_TABLE(HDKPopWinQuestion, wxDialog)
    EVT_KEY_DOWN(HDKPopWinMessage::OnKeyDown)
    EVT_CHAR_HOOK(HDKPopWinMessage::OnKeyDown)
    EVT_BUTTON(ID_QUESTION_OK, HDKPopWinMessage::OnOK)
    EVT_BUTTON(ID_QUESTION_CANCEL, HDKPopWinMessage::OnCancel)
wxEND_EVENT_TABLE()

HDKPopWinQuestion::HDKPopWinQuestion(wxWindow* parent, wxString message)
    : HDKPopWinMessage(parent, message, "resource/popup/warning_bg.png", Palette::WARNING_KEY,
                       ID_QUESTION_OK)
{
    AddCancel(ID_QUESTION_CANCEL);
}
