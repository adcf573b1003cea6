// Label-less radios and check boxes whose label text the window draws beside them.
#pragma once

#include <wx/gdicmn.h>
#include <wx/string.h>

class wxFont;
class wxWindow;

// Takes the toolkit's margins off a label-less radio or check box, so the control is only
// as large as its indicator and never covers the text drawn beside it.
void FitToIndicator(wxWindow* control);

// The control's drawn label: `text` in `font` with its top left at `at` (coordinates of
// the control's parent). Fits the control to its indicator, centred on the label's line
// (taller, or moved up where it sits more than two pixels below it), and lets a click on the label act on the control as a click on the control does.
// Returns the label's box.
wxRect AttachDrawnLabel(wxWindow* control, const wxString& text, const wxFont& font,
                        const wxPoint& at);
