// The one conversion between the program's texts and the 8-bit texts of the device protocol.
#include "WireText.h"

namespace {
// Length of the valid UTF-8 sequence at bytes[0], or 0 when it is not one.
size_t Utf8SequenceLength(const unsigned char* bytes, size_t count, wxUint32& codePoint)
{
    unsigned char lead = bytes[0];
    size_t length;
    wxUint32 value;
    wxUint32 minimum;
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        value = lead & 0x1F;
        minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        value = lead & 0x0F;
        minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        value = lead & 0x07;
        minimum = 0x10000;
    } else
        return 0;
    if (length > count)
        return 0;
    for (size_t i = 1; i < length; ++i) {
        if ((bytes[i] & 0xC0) != 0x80)
            return 0;
        value = (value << 6) | (bytes[i] & 0x3F);
    }
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    codePoint = value;
    return length;
}
} // namespace

std::string ToWire(const wxString& text)
{
    // Converted from the characters into a buffer of its own: utf8_str() would keep the
    // bytes inside the text, a write that races with another thread converting the same
    // text (a login the upload worker, the saver and the GUI thread share).
    size_t length = 0;
    const wxCharBuffer utf8 = wxMBConvUTF8().cWC2MB(text.wc_str(), text.length(), &length);
    return utf8.data() ? std::string(utf8.data(), length) : std::string();
}

wxString FromWire(const char* bytes, size_t count)
{
    wxString text;
    if (!bytes)
        return text;
    const unsigned char* data = reinterpret_cast<const unsigned char*>(bytes);
    size_t pos = 0;
    while (pos < count) {
        wxUint32 codePoint;
        size_t length = Utf8SequenceLength(data + pos, count - pos, codePoint);
        if (length == 0) {
            codePoint = data[pos];
            length = 1;
        }
        text += wxUniChar(codePoint);
        pos += length;
    }
    return text;
}

wxString FromWire(const std::string& bytes)
{
    return FromWire(bytes.data(), bytes.size());
}

std::string CutOnCharBoundary(const std::string& utf8, size_t maxBytes)
{
    if (utf8.size() <= maxBytes)
        return utf8;
    size_t cut = maxBytes;
    // Step back over continuation bytes so the cut falls before the character they belong to.
    while (cut > 0 && (static_cast<unsigned char>(utf8[cut]) & 0xC0) == 0x80)
        --cut;
    return utf8.substr(0, cut);
}
