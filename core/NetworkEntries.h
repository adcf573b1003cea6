// The address entries of the network pages and their checks.
#pragma once

#include <wx/string.h>

// What the user entered on a page with the DHCP/static and DNS radios and the five address fields.
struct NetworkEntries
{
    bool staticAddress = false; // the static radio is set
    bool dnsManual = false;     // the DNS-manual radio is set
    wxString ip;
    wxString mask;
    wxString gateway;
    wxString dns1;
    wxString dns2; // never checked
};

// The first fault of the entries in the fixed order of the checks, as its untranslated
// message; an empty text when the entries may be stored. With DHCP only a manual primary
// DNS is checked; a static address always checks all nine.
wxString ValidateNetwork(const NetworkEntries& entries);
