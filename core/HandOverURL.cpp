#include "HandOverURL.h"

#include <cstdint>

#include "NAS.h"
#include "TextHelpers.h"

const char* const MEDIA_LOCATION = "/mediadeck,/";
const char* const MANAGE_LOCATION = "/kelvo/admin/index.html";

wxString BuildHandOverURL(const NAS& device, const wxString& token, const wxString& location)
{
    wxString url = device.GetURL();
    url += device.GetWebPort() == "80" ? wxString("/") : ":" + device.GetWebPort() + "/";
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
    const size_t valueStart = size_t(start) + 7;
    size_t end = url.find('&', valueStart);
    if (end == wxString::npos)
        end = url.length();
    return url.substr(0, valueStart) + "*" + url.substr(end);
}

uint16_t WebPortNumber(const wxString& text)
{
    unsigned long value = 0;
    if (!text.ToULong(&value))
        return 0;
    return uint16_t(value);
}
