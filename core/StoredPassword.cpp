// Stored passwords of the configuration and task files.
#include "StoredPassword.h"

#include <cstring>
#include <string>

#include "Base64.h"
#include "WireText.h"

namespace {

const size_t AREA_SIZE = 1024;

int SextetOf(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

// Strict Base64: groups of four alphabet characters, '=' only as the padding of the
// last group. Decoding stops at the first fault (a character outside the alphabet, a
// misplaced '=', an unfinished group, anything after the padding) and keeps the bytes
// of the whole groups before it. Writes at most size bytes; returns the count.
size_t DecodeStrict(const std::string& text, unsigned char* out, size_t size)
{
    size_t written = 0;
    for (size_t at = 0; at + 4 <= text.size() && written < size; at += 4) {
        int v[4];
        int padding = 0;
        for (int k = 0; k < 4; ++k) {
            const char c = text[at + k];
            v[k] = c == '=' ? 0 : SextetOf(c);
            if (c == '=')
                ++padding;
            else if (v[k] < 0 || padding > 0)
                return written;   // not in the alphabet, or data after '='
        }
        if (padding > 2)
            return written;
        const unsigned char bytes[3] = {
            static_cast<unsigned char>((v[0] << 2) | (v[1] >> 4)),
            static_cast<unsigned char>(((v[1] & 15) << 4) | (v[2] >> 2)),
            static_cast<unsigned char>(((v[2] & 3) << 6) | v[3]),
        };
        for (int k = 0; k < 3 - padding && written < size; ++k)
            out[written++] = bytes[k];
        if (padding > 0)
            break;   // the padded group is the last one
    }
    return written;
}

} // namespace

wxString EncodeStoredPassword(const wxString& password)
{
    const std::string bytes = ToWire(password);
    return wxString::FromAscii(
        Base64Encode(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()).c_str());
}

wxString DecodeStoredPassword(const wxString& stored)
{
    if (stored.empty())
        return wxString();
    unsigned char area[AREA_SIZE] = {};
    DecodeStrict(ToWire(stored), area, AREA_SIZE - 1);
    const char* text = reinterpret_cast<const char*>(area);
    return FromWire(text, std::strlen(text));
}
