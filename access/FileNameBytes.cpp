// Byte-exact names: strict UTF-8 decoding with the invalid bytes kept aside.
#include "FileNameBytes.h"

namespace {

const wxUint32 KEPT_BYTE = 0xDC00; // U+DC80..U+DCFF stand for the bytes 0x80..0xFF

bool IsKeptByte(wxUint32 c)
{
    // Only bytes 0x80 to 0xFF are ever kept, since every byte below 0x80 is valid UTF-8 on its
    // own; so U+DC00 to U+DC7F pass through as ordinary code points.
    return c >= KEPT_BYTE + 0x80 && c <= KEPT_BYTE + 0xFF;
}

// The length of a valid UTF-8 sequence at s[i] (shortest form, no surrogates, at most
// U+10FFFF) and its code point; 0 when the bytes there are not one.
size_t DecodeOne(const std::string& s, size_t i, wxUint32& code)
{
    const unsigned char b = static_cast<unsigned char>(s[i]);
    size_t length;
    wxUint32 min;
    if (b < 0x80) {
        code = b;
        return 1;
    } else if (b >= 0xC2 && b <= 0xDF) {
        length = 2, min = 0x80, code = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
        length = 3, min = 0x800, code = b & 0x0F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        length = 4, min = 0x10000, code = b & 0x07;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the name fails here, so each of its bytes is kept on its
    // own.
    if (i + length > s.size())
        return 0;
    for (size_t k = 1; k < length; ++k) {
        const unsigned char c = static_cast<unsigned char>(s[i + k]);
        if ((c & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (c & 0x3F);
    }
    // E0 80 80 decodes to 0, below 0x800, so it is refused as overlong; ED A0 80 decodes to
    // 0xD800, a surrogate, and is refused too.
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

void AppendUtf8(std::string& out, wxUint32 c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

} // namespace

wxString NameFromBytes(const std::string& bytes)
{
    wxString text;
    text.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size();) {
        wxUint32 code = 0;
        const size_t length = DecodeOne(bytes, i, code);
        if (length == 0) {
            // An invalid byte such as 0xFF becomes U+DCFF; only that byte is consumed, so the next
            // byte is tried again as the start of a sequence.
            code = KEPT_BYTE + static_cast<unsigned char>(bytes[i]);
            i += 1;
        } else {
            i += length;
        }
        text += wxUniChar(code);
    }
    return text;
}

std::string NameToBytes(const wxString& text)
{
    std::string out;
    out.reserve(text.length());
    for (wxUniChar ch : text) {
        const wxUint32 c = ch.GetValue();
        // The reverse of NameFromBytes: U+DCFF minus 0xDC00 gives back the byte 0xFF, so "a\xFFb"
        // makes the round trip unchanged.
        if (IsKeptByte(c))
            out += static_cast<char>(c - KEPT_BYTE);
        else if (c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF))
            AppendUtf8(out, c);
        else
            out += "\xEF\xBF\xBD"; // a code point no name can hold
    }
    return out;
}

wxString NameForDisplay(const wxString& text)
{
    wxString shown;
    shown.reserve(text.length());
    for (wxUniChar ch : text) {
        const wxUint32 c = ch.GetValue();
        // A kept 0xE9 is shown as U+00E9, so the label stays readable but the text can no longer
        // be turned back into its bytes.
        shown += IsKeptByte(c) ? wxUniChar(c - KEPT_BYTE) : ch;
    }
    return shown;
}
