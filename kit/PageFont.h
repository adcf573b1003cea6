// The face of the texts that pages wrap by character count.
#pragma once

#include <wx/font.h>

// Page texts wrap at a sixth of their rectangle's width in characters, which fits a face
// with Arial's widths; the wider default sans face would run past the rectangles. The first
// installed face of that kind is used, the default sans face where none is.
wxFont PageFont(int pointSize, wxFontWeight weight = wxFONTWEIGHT_NORMAL);
