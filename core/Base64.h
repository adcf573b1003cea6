// The program's own Base64 (standard alphabet, '=' padding), used for device keys and encrypted passwords.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include <wx/string.h>

extern const wxString g_Base64Chars;

// Standard Base64 with '=' padding and no line breaks; an empty input gives an empty text.
std::string Base64Encode(const unsigned char* bytes, size_t count);

// Decodes from the start of the text up to the first '=' or the first character outside the
// alphabet; an unfinished group of k characters gives k - 1 bytes. Writes at most bufferSize
// bytes and returns the number written.
size_t Base64Decode(unsigned char* buffer, size_t bufferSize, const std::string& text);

// Strict decoding: groups of four alphabet characters, '=' only as the padding of the last
// group. Decoding stops at the first fault (a character outside the alphabet, a misplaced
// '=', an unfinished group, anything after the padding) and keeps the bytes of the whole
// groups before it. Writes at most bufferSize bytes and returns the number written.
size_t Base64DecodeStrict(unsigned char* buffer, size_t bufferSize, const std::string& text);

// The first decoding into a vector sized as the text (enough for any input).
std::vector<unsigned char> Base64DecodeBytes(const std::string& text);
