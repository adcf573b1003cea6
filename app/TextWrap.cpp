// Word wrapping for the texts that pages and pop-ups draw.
#include "TextWrap.h"

#include <wx/tokenzr.h>

namespace {

// Line n (from 0) of text wrapped at width characters, or an empty text past
// the last line. Words are separated by blanks; line 0 is built with a leading
// blank that counts toward the width.
// TODO(core text helpers): use the core's GetWrappedLine once it is on main.
wxString WrappedLine(const wxString& text, unsigned width, unsigned n)
{
    wxString line;
    unsigned count = 0;
    wxStringTokenizer words(text, " ", wxTOKEN_STRTOK);
    while (words.HasMoreTokens()) {
        const wxString word = words.GetNextToken();
        if (line.length() > width)
            return wxString();
        if (line.length() + word.length() + 1 > width) {
            if (count == n)
                return line.Strip(wxString::both);
            ++count;
            line = word;
        } else {
            line += " " + word;
        }
    }
    if (count == n && line.length() <= width)
        return line.Strip(wxString::both);
    return wxString();
}

} // namespace

std::vector<wxString> WrapForDrawing(const wxString& text, unsigned width)
{
    std::vector<wxString> lines;
    if (width < 2)
        return lines;
    // Line 0 holds one character less than the others (its leading blank), so
    // pieces of width - 1 characters fit on every line.
    const size_t piece = width - 1;
    wxString broken;
    wxStringTokenizer words(text, " ", wxTOKEN_STRTOK);
    while (words.HasMoreTokens()) {
        const wxString word = words.GetNextToken();
        for (size_t at = 0; at < word.length(); at += piece)
            broken += word.Mid(at, piece) + " ";
    }
    for (unsigned n = 0;; ++n) {
        const wxString line = WrappedLine(broken, width, n);
        if (line.empty())
            break;
        lines.push_back(line);
    }
    return lines;
}
