// The lines a window draws for a word-wrapped text.
#pragma once

#include <wx/string.h>

#include <vector>

// The lines to draw for text at width characters: every line of the wrapped
// text, up to the first empty one. A word too long for a line is broken into
// pieces that fit, so no text without blanks (Chinese, Japanese) vanishes.
std::vector<wxString> WrapForDrawing(const wxString& text, unsigned width);

// text cut at length characters, " ..." after it, when it is longer; whole otherwise.
wxString CutToLength(const wxString& text, size_t length);

class wxDC;

// text as it fits in width pixels with dc's font: whole when it fits, otherwise cut
// where the rest, " ..." included, fits. A text already cut by characters (by
// CutToLength) is cut further from its kept part.
wxString FitToWidth(const wxDC& dc, const wxString& text, int width);
