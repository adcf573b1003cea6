// Painting helpers: drawing on a copy of a background and putting a band of it on the screen.
#pragma once

#include <wx/bitmap.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

class wxDC;
class wxWindow;

// Copies a band of a drawing surface to the same place of a window: through paintDC
// inside a paint cycle (GTK draws nowhere else then), otherwise through a client context.
void PutOnScreen(wxWindow* window, wxDC* paintDC, wxDC& source, const wxRect& band);

// Draws a title line at `at` on a private copy of a background (the background stays
// untouched) and puts the band on the screen.
void DrawTitleOnCopy(wxWindow* window, wxDC* paintDC, const wxBitmap& background,
                     const wxString& title, const wxPoint& at, const wxRect& band);

// Draws a title into the header band of an older install page.
// Inside a paint cycle pass its paintDC.
void DrawPageTitle(const wxString& title, wxWindow* window, wxDC* paintDC = nullptr);
