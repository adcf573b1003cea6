// The program's own Base64 (standard alphabet, '=' padding), used for device keys and encrypted passwords.
#include "Base64.h"

namespace {
const char ALPHABET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Maps a character back to its six-bit index in ALPHABET. It gives -1 for anything else, '='
// included, which is how both decoders find where to stop.
int CharValue(char c)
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
} // namespace

const wxString g_Base64Chars(ALPHABET);

std::string Base64Encode(const unsigned char* bytes, size_t count)
{
    std::string text;
    // Every started group of three bytes becomes four characters: 5 bytes reserve (5 + 2) / 3 * 4
    // = 8.
    text.reserve((count + 2) / 3 * 4);
    for (size_t i = 0; i < count; i += 3) {
        size_t remaining = count - i;
        unsigned b0 = bytes[i];
        unsigned b1 = remaining > 1 ? bytes[i + 1] : 0;
        unsigned b2 = remaining > 2 ? bytes[i + 2] : 0;
        char group[4] = {
            ALPHABET[b0 >> 2],
            ALPHABET[((b0 & 3) << 4) + (b1 >> 4)],
            ALPHABET[((b1 & 15) << 2) + (b2 >> 6)],
            ALPHABET[b2 & 63],
        };
        // A short last group keeps remaining + 1 characters and is padded with '=' to four. For
        // the single byte 0x4D: b0 >> 2 = 19 gives 'T', (1 << 4) + 0 = 16 gives 'Q', then "==", so
        // "TQ==".
        size_t used = remaining >= 3 ? 4 : remaining + 1;
        text.append(group, used);
        text.append(4 - used, '=');
    }
    return text;
}

size_t Base64Decode(unsigned char* buffer, size_t bufferSize, const std::string& text)
{
    size_t written = 0;
    int values[4];
    size_t inGroup = 0;
    // Bytes past bufferSize are dropped without error, so written never exceeds bufferSize and the
    // count returned is what was actually stored.
    auto put = [&](unsigned value) {
        if (written < bufferSize)
            buffer[written++] = static_cast<unsigned char>(value & 0xFF);
    };
    // Zeroes the slots a short group did not fill, then emits only bytesOut of the three decoded
    // bytes.
    auto flush = [&](size_t bytesOut) {
        for (size_t k = inGroup; k < 4; ++k)
            values[k] = 0;
        unsigned c0 = values[0], c1 = values[1], c2 = values[2], c3 = values[3];
        unsigned out[3] = {
            (c0 << 2) + ((c1 >> 4) & 3),
            ((c1 << 4) & 0xF0) + ((c2 >> 2) & 15),
            ((c2 << 6) & 0xC0) + c3,
        };
        for (size_t k = 0; k < bytesOut; ++k)
            put(out[k]);
    };

    for (char c : text) {
        int value = CharValue(c);
        if (value < 0)
            break; // '=' or any character outside the alphabet ends the decoding
        values[inGroup++] = value;
        if (inGroup == 4) {
            flush(3);
            inGroup = 0;
        }
    }
    // A lone leftover character holds only six bits, less than a byte, so it is dropped. "TQ"
    // gives the values 19 and 16, and (19 << 2) + ((16 >> 4) & 3) = 77 = 0x4D, one byte.
    if (inGroup > 1)
        flush(inGroup - 1);
    return written;
}

std::vector<unsigned char> Base64DecodeBytes(const std::string& text)
{
    // Output is never longer than the text, at three bytes per four characters. A buffer of
    // text.size() bytes therefore always suffices, and the vector is then cut to the count
    // written.
    std::vector<unsigned char> bytes(text.size());
    bytes.resize(Base64Decode(bytes.data(), bytes.size(), text));
    return bytes;
}

size_t Base64DecodeStrict(unsigned char* out, size_t size, const std::string& text)
{
    size_t written = 0;
    // Only whole groups of four are read, so 1 to 3 trailing characters are ignored. The loop also
    // stops once out is full.
    for (size_t at = 0; at + 4 <= text.size() && written < size; at += 4) {
        int v[4];
        int padding = 0;
        for (int k = 0; k < 4; ++k) {
            const char c = text[at + k];
            // '=' counts as 0 so the bit arithmetic below still works. A real character after an
            // '=' ends decoding and keeps the earlier groups.
            v[k] = c == '=' ? 0 : CharValue(c);
            if (c == '=')
                ++padding;
            else if (v[k] < 0 || padding > 0)
                return written; // not in the alphabet, or data after '='
        }
        // A group with three or four '=' holds too few data bits for a byte, so it ends decoding.
        if (padding > 2)
            return written;
        const unsigned char bytes[3] = {
            static_cast<unsigned char>((v[0] << 2) | (v[1] >> 4)),
            static_cast<unsigned char>(((v[1] & 15) << 4) | (v[2] >> 2)),
            static_cast<unsigned char>(((v[2] & 3) << 6) | v[3]),
        };
        // Each '=' removes one output byte: "TQ==" has padding 2 and yields 3 - 2 = 1 byte, 0x4D.
        for (int k = 0; k < 3 - padding && written < size; ++k)
            out[written++] = bytes[k];
        if (padding > 0)
            break; // the padded group is the last one
    }
    return written;
}
