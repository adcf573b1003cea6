// IPv4 address conversions: strict dotted-quad text, values in network byte order, and the decimal form of text items.
#include "InetAddress.h"

#include "WireText.h"

#include <algorithm>
#include <cstring>

#include <arpa/inet.h>

namespace {
// memcpy keeps the byte order, so bytes a, b, c, d in memory form the network-order value on any
// host.
uint32_t FromBytes(const unsigned char bytes[4])
{
    uint32_t value;
    std::memcpy(&value, bytes, 4);
    return value;
}

void ToBytes(uint32_t networkOrder, unsigned char bytes[4])
{
    std::memcpy(bytes, &networkOrder, 4);
}
} // namespace

bool ParseDottedQuad(const std::string& text, uint32_t& networkOrder)
{
    size_t begin = 0;
    size_t end = text.size();
    // Only one dot is trimmed at each end: ".1.2.3.4." parses, "..1.2.3.4" does not.
    if (begin < end && text[begin] == '.')
        ++begin;
    if (end > begin && text[end - 1] == '.')
        --end;

    unsigned char bytes[4];
    int part = 0;
    size_t pos = begin;
    while (true) {
        size_t digits = 0;
        unsigned value = 0;
        while (pos < end && text[pos] >= '0' && text[pos] <= '9') {
            // A fourth digit fails at once, so value stays below 1000 and cannot overflow.
            if (++digits > 3)
                return false;
            value = value * 10 + static_cast<unsigned>(text[pos] - '0');
            ++pos;
        }
        // "256" fails on the range, "01" on the leading zero, and the empty part in "1..2.3.4" on
        // digits == 0; a lone "0" passes.
        if (digits == 0 || value > 255 || (digits > 1 && text[pos - digits] == '0'))
            return false;
        bytes[part++] = static_cast<unsigned char>(value);
        if (part == 4)
            break;
        if (pos >= end || text[pos] != '.')
            return false;
        ++pos;
    }
    // Text left after the fourth part fails: "1.2.3.4.5" stops at its last '.'.
    if (pos != end)
        return false;
    networkOrder = FromBytes(bytes);
    return true;
}

uint32_t InetAddr(const std::string& text)
{
    uint32_t value;
    return ParseDottedQuad(text, value) ? value : INADDR_ALL_ONES;
}

uint32_t InetAddr(const wxString& text)
{
    return InetAddr(ToWire(text));
}

wxString InetNtoa(uint32_t networkOrder)
{
    unsigned char b[4];
    ToBytes(networkOrder, b);
    return wxString::Format("%u.%u.%u.%u", b[0], b[1], b[2], b[3]);
}

wxString AddressListText(const std::vector<uint32_t>& networkOrder)
{
    // In the order of the addresses' numbers, 10.0.0.9 before 10.0.0.10.
    std::vector<uint32_t> sorted(networkOrder);
    // ntohl turns each value into its host-order number, so the comparison follows the address
    // from its first byte on.
    std::sort(sorted.begin(), sorted.end(),
              [](uint32_t a, uint32_t b) { return ntohl(a) < ntohl(b); });
    wxString text;
    for (const uint32_t address : sorted)
        text += (text.empty() ? "" : ", ") + InetNtoa(address);
    return text;
}

uint32_t AddressToDecimal(uint32_t networkOrder)
{
    unsigned char b[4];
    ToBytes(networkOrder, b);
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

uint32_t DecimalToAddress(uint32_t decimal)
{
    unsigned char b[4] = {
        static_cast<unsigned char>(decimal & 0xFF),
        static_cast<unsigned char>((decimal >> 8) & 0xFF),
        static_cast<unsigned char>((decimal >> 16) & 0xFF),
        static_cast<unsigned char>((decimal >> 24) & 0xFF),
    };
    // The inverse of AddressToDecimal: the low byte of the decimal becomes the first address byte.
    return FromBytes(b);
}
