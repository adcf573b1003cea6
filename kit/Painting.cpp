// Painting helpers shared by pages, pop-ups and plain panels.
#include "Painting.h"

#include <wx/dcmemory.h>
#include <wx/window.h>

#include "Palette.h"
#include "Pictures.h"

void PutOnScreen(wxWindow* window, wxDC* paintDC, wxDC& source, const wxRect& band)
{
    // With neither a context nor a window, nothing happens. RefreshRect is called with false, so
    // the band is redrawn without erasing.
    if (paintDC)
        paintDC->Blit(band.GetPosition(), band.GetSize(), &source, band.GetPosition(), wxCOPY);
    else if (window)
        window->RefreshRect(band, false);
}

void DrawTitleOnCopy(wxWindow* window, wxDC* paintDC, const wxBitmap& background,
                     const wxString& title, const wxPoint& at, const wxRect& band)
{
    if (!background.IsOk())
        return;
    // The sub-bitmap of the whole picture is drawn on instead of the background.
    wxBitmap canvas = background.GetSubBitmap(wxRect(wxPoint(0, 0), background.GetSize()));
    wxMemoryDC memory(canvas);
    memory.SetFont(Palette::BandTitleFont());
    memory.SetTextForeground(Palette::TITLE_BLUE);
    memory.DrawText(title, at);
    // The band is cut to the picture: (0, 0, 800, 50) on a 600-wide picture becomes 600 wide.
    PutOnScreen(window, paintDC, memory, band.Intersect(wxRect(canvas.GetSize())));
}

void DrawPageTitle(const wxString& title, wxWindow* window, wxDC* paintDC)
{
    // A fresh band is loaded on each call, so earlier titles never show through. Outside a paint
    // the drawing is thrown away and only a repaint is asked for.
    wxBitmap band = LoadPicture("resource/bg.png");
    if (!band.IsOk() || !window)
        return;
    wxMemoryDC memory(band);
    memory.SetFont(Palette::OlderTitleFont());
    memory.SetTextForeground(Palette::OLDER_TITLE);
    memory.DrawText(title, 45, 20);
    // The band (40, 15) to (630, 50) holds the title drawn at (45, 20).
    PutOnScreen(window, paintDC, memory, wxRect(40, 15, 590, 35));
}
