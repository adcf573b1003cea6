// Small text helpers shared by the controller and the pages: word wrapping, URL form encoding and IPv4 address checks.
#include "TextHelpers.h"

#include "InetAddress.h"
#include "ReplyItems.h"
#include "WireText.h"

#include <vector>

#include <wx/tokenzr.h>

namespace {
// Only blanks: a TAB or line feed at a line's end belongs to its word and stays, so a line
// made of such a word is not taken for the end of the text.
wxString TrimBlanks(const wxString& line)
{
    const size_t first = line.find_first_not_of(' ');
    if (first == wxString::npos)
        return wxString();
    return line.substr(first, line.find_last_not_of(' ') - first + 1);
}
} // namespace

wxString GetWrappedLine(const wxString& text, unsigned width, unsigned n)
{
    wxArrayString words = wxStringTokenize(text, " ", wxTOKEN_STRTOK);
    wxString line;
    unsigned count = 0;
    for (const wxString& word : words) {
        // A word longer than width that is left alone on a line trips this check on the next word,
        // or the final length check. That word and every later line then come back empty.
        if (line.length() > width)
            return wxString();
        if (line.length() + word.length() + 1 > width) {
            if (count == n)
                return TrimBlanks(line);
            ++count;
            line = word;
        } else
            line += " " + word;
    }
    if (count == n && line.length() <= width)
        return TrimBlanks(line);
    return wxString();
}

wxString URLEncode(const wxString& text)
{
    wxString encoded;
    for (wxUniChar c : text) {
        wxUint32 code = c.GetValue();
        if ((code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z') ||
            (code >= '0' && code <= '9') || code == '.' || code == '-' || code == '_')
            encoded += c;
        else if (code == ' ')
            encoded += '+';
        else if (code <= 0xFF)
            encoded += wxString::Format("%%%02X", code);
        else {
            // Only characters above 0xFF go through their 8-bit form. Up to 0xFF the code itself
            // is the one byte, so "é" (0xE9) becomes "%E9".
            for (unsigned char byte : ToWire(wxString(c)))
                encoded += wxString::Format("%%%02X", byte);
        }
    }
    return encoded;
}

bool IsSameSubnet(const wxString& a, const wxString& b, const wxString& mask)
{
    uint32_t m = InetAddr(mask);
    return (InetAddr(b) & m) == (InetAddr(a) & m);
}

int CheckIPAddress(const char* text)
{
    if (!text)
        return 1;
    std::string copy(text);
    // Empty pieces are skipped during the split below, so this check is what rejects an empty
    // middle piece such as "1..2.3.4". A leading or trailing dot is simply skipped.
    if (copy.empty() || copy.find("..") != std::string::npos)
        return 1;

    std::vector<std::string> pieces;
    size_t start = 0;
    while (start <= copy.size()) {
        size_t dot = copy.find('.', start);
        if (dot == std::string::npos)
            dot = copy.size();
        if (dot > start)
            pieces.push_back(copy.substr(start, dot - start));
        start = dot + 1;
    }
    if (pieces.empty())
        return 1;

    for (const std::string& piece : pieces) {
        int32_t value = ParseItemInteger(piece);
        if (value < 0 || value > 255)
            return 1;
        // ParseItemInteger stops at the first non-digit, so "12a" reads as 12 and passes the range
        // test. This loop is what rejects it.
        for (char c : piece)
            if (c < '0' || c > '9')
                return 1;
        // A lone "0" passes, but "00" or "012" fail.
        if (piece.size() >= 2 && (piece[0] == '0' || value == 0))
            return 1;
    }
    return pieces.size() == 4 ? 0 : 1;
}

int CheckIPAddress(const wxString& text)
{
    return CheckIPAddress(ToWire(text).c_str());
}
