/*
 * Builds the browser address that carries a device's auth token into its web server, masks the
 * cookie value for the log, and reads the web port text; blanks after the port are ignored both
 * here and by WebPortNumber.
 */
#include "HandOverURL.h"

#include <cstdint>

#include "NAS.h"
#include "TextHelpers.h"

const char* const MEDIA_LOCATION = "/mediadeck,/";
const char* const MANAGE_LOCATION = "/kelvo/admin/index.html";

wxString BuildHandOverURL(const NAS& device, const wxString& token, const wxString& location)
{
    wxString url = device.GetURL();
    // Blanks after the port's digits are no part of it (as WebPortNumber reads it).
    wxString port = device.GetWebPort();
    port.Trim(true);
    // Only the trimmed text "80" drops the port; "8080" gives ":8080/".
    url += port == "80" ? wxString("/") : ":" + port + "/";
    // The token decides only whether the command is appended; the cookie's value comes from the
    // device's own auth token.
    if (token.empty())
        return url;
    url += "qrt,/yvl0hl3x9/biystcnk_jxwr/dmmWexpyd?";
    url += "cookie=" + URLEncode("authtok=" + device.GetAuthToken() + ";path=/");
    url += "&location=" + URLEncode(location);
    return url;
}

wxString MaskHandOverURL(const wxString& url)
{
    const int start = url.Find("cookie=");
    if (start == wxNOT_FOUND)
        return url;
    // 7 is the length of "cookie=": "...?cookie=abc&location=x" becomes "...?cookie=*&location=x".
    const size_t valueStart = size_t(start) + 7;
    size_t end = url.find('&', valueStart);
    if (end == wxString::npos)
        end = url.length();
    return url.substr(0, valueStart) + "*" + url.substr(end);
}

uint16_t WebPortNumber(const wxString& text)
{
    // The digits, and blanks after them; anything else after them is no port.
    wxString digits = text;
    digits.Trim(true);
    unsigned long value = 0;
    // At most nine digits keep the value within unsigned long, so ToULong cannot overflow; the
    // cast then keeps the low 16 bits, so "70000" gives 4464.
    if (digits.empty() || digits.find_first_not_of("0123456789") != wxString::npos ||
        digits.length() > 9 || !digits.ToULong(&value))
        return 0;
    return uint16_t(value);
}
