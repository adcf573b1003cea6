// The nine ordered checks of the address entries.
#include "NetworkEntries.h"

#include <wx/intl.h>

#include "InetAddress.h"
#include "TextHelpers.h"

namespace {

// One entry's two checks: the member pointer picks the field of the entries, and the two texts are
// its untranslated messages.
struct FieldCheck
{
    wxString NetworkEntries::*field;
    const char* empty;   // message when the field holds no characters
    const char* invalid; // message when it is no dotted-quad address
};

const FieldCheck g_StaticChecks[] = {
    {&NetworkEntries::ip, wxTRANSLATE("Please enter IP address."),
     wxTRANSLATE("Incorrect IP address setting.")},
    {&NetworkEntries::mask, wxTRANSLATE("Please enter Subnet Mask."),
     wxTRANSLATE("Incorrect IP Subnet Mask setting.")},
    {&NetworkEntries::gateway, wxTRANSLATE("Please enter Gateway address."),
     wxTRANSLATE("Incorrect Gateway setting.")},
};
const FieldCheck g_DNSCheck = {&NetworkEntries::dns1, wxTRANSLATE("Please enter Primary DNS."),
                               wxTRANSLATE("Incorrect Primary DNS setting.")};

// Empty is tested before format, so an empty field always reports the "enter" message; null means
// the field passes.
const char* FirstFault(const NetworkEntries& entries, const FieldCheck& check)
{
    const wxString& text = entries.*check.field;
    if (text.empty())
        return check.empty;
    if (CheckIPAddress(text) != 0)
        return check.invalid;
    return nullptr;
}

} // namespace

wxString ValidateNetwork(const NetworkEntries& entries)
{
    if (entries.staticAddress) {
        for (const FieldCheck& check : g_StaticChecks)
            if (const char* fault = FirstFault(entries, check))
                return fault;
        const uint32_t mask = InetAddr(entries.mask);
        if ((InetAddr(entries.ip) & mask) != (InetAddr(entries.gateway) & mask))
            return wxTRANSLATE("Incorrect Gateway setting.");
    } else if (!entries.dnsManual) {
        return wxString();
    }
    // Reached for a static address and for DHCP with manual DNS.
    const char* fault = FirstFault(entries, g_DNSCheck);
    return fault ? wxString(fault) : wxString();
}
