// Reading a MAC address written as text, as the configuration file stores it.
#pragma once

#include <wx/string.h>

// Reads exactly six two-digit hexadecimal numbers (either letter case) separated by ':',
// 17 characters in all, into mac. Any other text leaves mac untouched and returns false.
bool ParseMACText(const wxString& text, unsigned char mac[6]);
