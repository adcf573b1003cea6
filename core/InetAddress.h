// IPv4 address conversions: strict dotted-quad text, values in network byte order, and the decimal form of text items.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <wx/string.h>

// The value with all 32 bits set: what every malformed address text converts to.
const uint32_t INADDR_ALL_ONES = 0xFFFFFFFFu;

// Parses exactly four decimal parts 0-255 separated by '.', each one to three digits with no
// leading zero; one leading and one trailing '.' are tolerated, as the address checks of the
// network pages allow them. Returns false for anything else.
bool ParseDottedQuad(const std::string& text, uint32_t& networkOrder);

// The address as a value in network byte order (its bytes in memory are a, b, c, d);
// INADDR_ALL_ONES when the text is not a dotted quad.
uint32_t InetAddr(const std::string& text);
uint32_t InetAddr(const wxString& text);

// False for 0.0.0.0 and for INADDR_ALL_ONES (a broadcast, or a text that was no address):
// neither is where one host can be.
inline bool IsHostAddress(uint32_t networkOrder)
{
    return networkOrder != 0 && networkOrder != INADDR_ALL_ONES;
}

// The dotted-quad text of a value in network byte order.
wxString InetNtoa(uint32_t networkOrder);
// The addresses' dotted quads joined by ", ".
wxString AddressListText(const std::vector<uint32_t>& networkOrder);

// Decimal form used inside text items: a + b*2^8 + c*2^16 + d*2^24 for a.b.c.d.
uint32_t AddressToDecimal(uint32_t networkOrder);
uint32_t DecimalToAddress(uint32_t decimal);
