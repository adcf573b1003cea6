// The PC's Ethernet and wireless adapters as the system reports them, read on Linux.
#pragma once

#include <map>
#include <vector>

#include <wx/string.h>

// One adapter, with every address as dotted-quad text.
struct NetAdapter
{
    wxString name;         // the system's adapter name, e.g. "eth0"
    unsigned index = 0;    // the system's interface index; a link made anew gets a new one
    wxString description;  // driver and name, for people
    bool wireless = false; // IEEE 802.11; otherwise Ethernet
    unsigned char mac[6] = {0, 0, 0, 0, 0, 0};
    wxString ip = "0.0.0.0"; // first IPv4 address; "0.0.0.0" when down or without one
    wxString mask = "0.0.0.0";
    wxString gateway = "0.0.0.0"; // first default gateway through the adapter
    wxString dns1;                // first two IPv4 name servers, empty when none
    wxString dns2;
};

// Every Ethernet and wireless adapter, in the system's interface order. Loopback, tunnels,
// PPP and other link types are left out; virtual Ethernet adapters (veth, bridges) count
// as Ethernet.
std::vector<NetAdapter> ListNetAdapters();

// The first default gateway of each adapter from the text of /proc/net/route.
std::map<wxString, wxString> ParseRouteGateways(const std::string& procNetRoute);

// The IPv4 name servers of a resolv.conf text in order, leaving out 127.0.0.0/8 stubs.
std::vector<wxString> ParseResolvNameservers(const std::string& resolvConf);
