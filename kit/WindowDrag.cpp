// The capture and move steps of dragging a window by its surface.
#include "WindowDrag.h"

#include <wx/event.h>
#include <wx/window.h>

void WindowDrag::Begin(wxWindow* window, const wxMouseEvent& event)
{
    // A second capture asserts; a drag in progress keeps its own.
    if (!window->HasCapture())
        window->CaptureMouse();
    m_grip = window->ClientToScreen(event.GetPosition()) - window->GetPosition();
    m_dragging = true;
}

void WindowDrag::Follow(wxWindow* window, const wxMouseEvent& event)
{
    if (!m_dragging || !window->HasCapture() || !event.Dragging() || !event.LeftIsDown())
        return;
    window->Move(window->ClientToScreen(event.GetPosition()) - m_grip);
}

void WindowDrag::End(wxWindow* window)
{
    m_dragging = false;
    if (window->HasCapture())
        window->ReleaseMouse();
}
