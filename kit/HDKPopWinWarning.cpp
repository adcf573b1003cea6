// The warning pop-up: its picture, shape colour and OK id.
#include "HDKPopWinWarning.h"

#include "Palette.h"

wxBEGIN_EVENT_TABLE(HDKPopWinWarning, wxDialog)
    EVT_KEY_DOWN(HDKPopWinMessage::OnKeyDown)
    EVT_CHAR_HOOK(HDKPopWinMessage::OnKeyDown)
    EVT_BUTTON(ID_WARNING_OK, HDKPopWinMessage::OnOK)
wxEND_EVENT_TABLE()

HDKPopWinWarning::HDKPopWinWarning(wxWindow* parent, wxString message)
    : HDKPopWinMessage(parent, message, "resource/popup/warning_bg.png", Palette::WARNING_KEY,
                       ID_WARNING_OK)
{}
