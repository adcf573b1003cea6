// Word wrapping for the texts that pages and pop-ups draw.
#include "TextWrap.h"

#include <wx/dc.h>
#include <wx/tokenzr.h>

#include <algorithm>

#include "TextHelpers.h"

std::vector<wxString> WrapForDrawing(const wxString& text, unsigned width)
{
    std::vector<wxString> lines;
    if (width < 2)
        return lines;
    // Only words that could not stand on a line of their own are broken: the
    // first word must leave room for line 0's leading blank (width - 1
    // characters), every later word may fill a whole line.
    wxString broken;
    size_t room = width - 1;
    wxStringTokenizer words(text, " ", wxTOKEN_STRTOK);
    while (words.HasMoreTokens()) {
        const wxString word = words.GetNextToken();
        for (size_t at = 0; at < word.length();) {
            const size_t take = std::min<size_t>(room, word.length() - at);
            broken += word.Mid(at, take) + " ";
            at += take;
            room = width;
        }
    }
    for (unsigned n = 0;; ++n) {
        const wxString line = GetWrappedLine(broken, width, n);
        if (line.empty())
            break;
        lines.push_back(line);
    }
    return lines;
}

namespace {
// What stands after a text that was cut.
const wxString CUT_TAIL = " ...";
} // namespace

wxString CutToLength(const wxString& text, size_t length)
{
    return text.length() > length ? text.Left(length) + CUT_TAIL : text;
}

wxString FitToWidth(const wxDC& dc, const wxString& text, int width)
{
    if (dc.GetTextExtent(text).x <= width)
        return text;
    const wxString kept =
        text.EndsWith(CUT_TAIL) ? text.Left(text.length() - CUT_TAIL.length()) : text;
    // The longest start that fits with the tail: widths grow with the length.
    size_t low = 0, high = kept.length();
    while (low < high) {
        const size_t middle = (low + high + 1) / 2;
        if (dc.GetTextExtent(kept.Left(middle) + CUT_TAIL).x <= width)
            low = middle;
        else
            high = middle - 1;
    }
    return kept.Left(low) + CUT_TAIL;
}
