// The information pop-up: its picture, shape colour and OK id.
#include "HDKPopWinInfo.h"

#include "Palette.h"

wxBEGIN_EVENT_TABLE(HDKPopWinInfo, wxDialog)
    EVT_KEY_DOWN(HDKPopWinMessage::OnKeyDown)
    EVT_CHAR_HOOK(HDKPopWinMessage::OnKeyDown)
    EVT_BUTTON(ID_INFO_OK, HDKPopWinMessage::OnOK)
wxEND_EVENT_TABLE()

HDKPopWinInfo::HDKPopWinInfo(wxWindow* parent, wxString message)
    : HDKPopWinMessage(parent, message, "resource/popup/info_bg.png", Palette::INFO_KEY, ID_INFO_OK)
{}
