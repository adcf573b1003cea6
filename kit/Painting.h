// Painting helpers: drawing on a copy of a background and putting a band of it on the screen.
#pragma once

#include <wx/bitmap.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

class wxDC;
class wxWindow;

// Points a window's paint-context member at the paint's context while a paint runs,
// and clears it when the paint ends, however it ends.
class PaintScope
{
public:
    PaintScope(wxDC*& slot, wxDC& dc) : m_slot(slot) { m_slot = &dc; }
    ~PaintScope() { m_slot = nullptr; }
    PaintScope(const PaintScope&) = delete;
    PaintScope& operator=(const PaintScope&) = delete;

private:
    wxDC*& m_slot;
};

// Copies a band of a drawing surface to the same place of a window through paintDC.
// Outside a paint (paintDC null) it only asks for the band's repaint: a window draws
// nowhere but in its own paint, so a hidden one draws nothing at all.
void PutOnScreen(wxWindow* window, wxDC* paintDC, wxDC& source, const wxRect& band);

// Draws a title line at `at` on a private copy of a background (the background stays
// untouched) and puts the band on the screen.
void DrawTitleOnCopy(wxWindow* window, wxDC* paintDC, const wxBitmap& background,
                     const wxString& title, const wxPoint& at, const wxRect& band);

// Draws a title into the header band of an older install page.
// Inside a paint cycle pass its paintDC.
void DrawPageTitle(const wxString& title, wxWindow* window, wxDC* paintDC = nullptr);
