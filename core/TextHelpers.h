// Small text helpers shared by the controller and the pages: word wrapping, URL form encoding and IPv4 address checks.
#pragma once

#include <string>

#include <wx/string.h>

// Line n (from 0) of the text wrapped at width characters, or an empty text past the last line.
// Line 0 is built with a leading blank that counts toward the width, so it holds one
// character less than the later lines.
wxString GetWrappedLine(const wxString& text, unsigned width, unsigned n);

// Form encoding: letters, digits, '.', '-' and '_' stay, a blank becomes '+', every other
// character up to 0xFF becomes '%' and two upper-case hexadecimal digits; a character above
// 0xFF becomes the percent-encoded bytes of its UTF-8 form.
wxString URLEncode(const wxString& text);

// True when b and a lie in the same subnet of mask (a malformed text counts as 255.255.255.255).
bool IsSameSubnet(const wxString& a, const wxString& b, const wxString& mask);

// 0 when the text is a valid dotted-quad address (outer dots ignored), 1 otherwise.
int CheckIPAddress(const char* text);
int CheckIPAddress(const wxString& text);
