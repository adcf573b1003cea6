// The one conversion between the program's texts and the 8-bit texts of the device protocol.
#pragma once

#include <cstddef>
#include <string>

#include <wx/string.h>

// The text as UTF-8 bytes, whatever the C library's locale is. Only reads the text, so
// threads may convert a text they share.
std::string ToWire(const wxString& text);

// Bytes from the wire: valid UTF-8 sequences are decoded as such, every other byte is
// taken as a Latin-1 character, so nothing a device sends is lost.
wxString FromWire(const char* bytes, size_t count);
wxString FromWire(const std::string& bytes);

// The longest prefix of UTF-8 bytes that fits in maxBytes without cutting a character.
std::string CutOnCharBoundary(const std::string& utf8, size_t maxBytes);
