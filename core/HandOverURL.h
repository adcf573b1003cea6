// The address that hands a device's web login to the browser.
#pragma once

#include <cstdint>

#include <wx/string.h>

class NAS;

// Locations the device's web server opens after the hand-over.
extern const char* const MEDIA_LOCATION;  // "/mediadeck,/"
extern const char* const MANAGE_LOCATION; // "/kelvo/admin/index.html"

// The device's URL, then ":port/" (or "/" alone when the web port text is exactly "80"),
// then, only with a token, the setCookie command with the cookie and location parameters.
wxString BuildHandOverURL(const NAS& device, const wxString& token, const wxString& location);

// The URL with the value of its cookie parameter replaced by "*", for the log.
wxString MaskHandOverURL(const wxString& url);

// The web port text read as a decimal number and kept to 16 bits; blanks after the digits
// do not count. 0 when it is not a number, or when anything else follows its digits.
uint16_t WebPortNumber(const wxString& text);
