// The program's icon in the desktop's tray, with the menu that brings the main frame and
// the drop window back, switches autostart and stay-on-top, and ends the program.
#pragma once

#include <wx/taskbar.h>

class wxMenu;
class wxTopLevelWindow;

enum {
    ID_MENU_HIDE_MAIN = 513,
    ID_MENU_TOGGLE_XFERRY = 514,
    ID_MENU_SHOW_MAIN = 515,
    ID_MENU_AUTOSTART = 516,
    ID_MENU_STAY_ON_TOP = 517,
    ID_MENU_ABOUT = 518,
    ID_MENU_EXIT = 519
};

class HDKTaskBarIcon : public wxTaskBarIcon
{
public:
    HDKTaskBarIcon();

    // Built afresh for every right click; public so the menu can be read without a popup.
    wxMenu* CreatePopupMenu() override;

    void OnLeftUp(wxTaskBarIconEvent& event);
    void OnHideMain(wxCommandEvent& event);
    void OnToggleXFerry(wxCommandEvent& event);
    void OnShowMain(wxCommandEvent& event);
    void OnAutoStart(wxCommandEvent& event);
    void OnStayOnTop(wxCommandEvent& event);
    void OnAbout(wxCommandEvent& event);
    void OnExit(wxCommandEvent& event);

    // The about box's text: the program's name, its version and our notice.
    static wxString AboutText();

private:
    wxDECLARE_EVENT_TABLE();
};
