// The host part of a device's web address.
#pragma once

#include <wx/string.h>

// The host of a web address such as "http://10.0.0.5:8080/admin": the scheme ("http://",
// "https://"), a user part, a port and a path are taken off. Empty when nothing is left.
wxString HostOfURL(const wxString& url);
