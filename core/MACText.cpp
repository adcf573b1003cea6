// Reading a MAC address written as text.
#include "MACText.h"

namespace {

int HexDigit(wxUniChar c)
{
    // -1 marks a character that is no hexadecimal digit; the caller rejects it.
    if (c >= '0' && c <= '9')
        return static_cast<int>(c.GetValue() - '0');
    if (c >= 'a' && c <= 'f')
        return static_cast<int>(c.GetValue() - 'a' + 10);
    if (c >= 'A' && c <= 'F')
        return static_cast<int>(c.GetValue() - 'A' + 10);
    return -1;
}

} // namespace

bool ParseMACText(const wxString& text, unsigned char mac[6])
{
    if (text.length() != 17)
        return false;
    unsigned char bytes[6];
    for (size_t i = 0; i < 6; ++i) {
        // Byte i takes characters 3i and 3i+1, with its ':' at 3i+2; the sixth byte has none,
        // which is why the length is exactly 17.
        const size_t at = i * 3;
        if (i < 5 && text[at + 2] != ':')
            return false;
        const int high = HexDigit(text[at]);
        const int low = HexDigit(text[at + 1]);
        if (high < 0 || low < 0)
            return false;
        // "a1" gives 10*16 + 1 = 161.
        bytes[i] = static_cast<unsigned char>(high * 16 + low);
    }
    for (size_t i = 0; i < 6; ++i)
        mac[i] = bytes[i];
    return true;
}
