// The host part of a device's web address.
#include "DeviceURL.h"

wxString HostOfURL(const wxString& url)
{
    wxString rest = url;
    rest.Trim(true).Trim(false);
    const int scheme = rest.Find("://");
    if (scheme != wxNOT_FOUND)
        rest = rest.Mid(static_cast<size_t>(scheme) + 3);
    const size_t end = rest.find_first_of("/?#");
    if (end != wxString::npos)
        rest = rest.Left(end);
    const int user = rest.Find('@', true);
    if (user != wxNOT_FOUND)
        rest = rest.Mid(static_cast<size_t>(user) + 1);
    const int port = rest.Find(':');
    if (port != wxNOT_FOUND)
        rest = rest.Left(static_cast<size_t>(port));
    return rest;
}
