// Moving a top-level window by a left-button drag on its own surface, with the pointer captured.
#pragma once

#include <wx/gdicmn.h>

class wxMouseEvent;
class wxWindow;

class WindowDrag
{
public:
    // The left button went down on window: capture the pointer and keep where it grips.
    void Begin(wxWindow* window, const wxMouseEvent& event);
    // Moves window so the grip stays under the pointer while the drag lasts.
    void Follow(wxWindow* window, const wxMouseEvent& event);
    // The button came up: the drag is over and the pointer is free.
    void End(wxWindow* window);
    // The system took the pointer away: the drag is over.
    void Lost() { m_dragging = false; }

private:
    wxPoint m_grip; // the pointer's offset from the window's origin
    bool m_dragging = false;
};
