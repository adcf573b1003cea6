// Word wrapping for the texts that pages and pop-ups draw.
#include "TextWrap.h"

#include <wx/tokenzr.h>

#include "TextHelpers.h"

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
        const wxString line = GetWrappedLine(broken, width, n);
        if (line.empty())
            break;
        lines.push_back(line);
    }
    return lines;
}
