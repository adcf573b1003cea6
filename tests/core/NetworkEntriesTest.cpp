// The nine ordered checks of the network pages' address entries.
#include "NetworkEntries.h"

#include <gtest/gtest.h>

TEST(ValidateNetwork, FirstFaultInOrder)
{
    const char* ok = "";
    struct Case
    {
        bool isStatic;
        bool dnsManual;
        const char* ip;
        const char* mask;
        const char* gw;
        const char* dns1;
        const char* fault;
    } cases[] = {
        {true, true, "192.168.1.10", "255.255.255.0", "192.168.1.1", "192.168.1.1", ok},
        {true, true, "", "", "", "", "Please enter IP address."},
        {true, true, "192.168.01.10", "255.255.255.0", "192.168.1.1", "8.8.8.8",
         "Incorrect IP address setting."},
        {true, true, "192.168.1. 10", "255.255.255.0", "192.168.1.1", "8.8.8.8",
         "Incorrect IP address setting."},
        {true, true, "192.168.1.256", "255.255.255.0", "192.168.1.1", "8.8.8.8",
         "Incorrect IP address setting."},
        {true, true, "192.168.1", "255.255.255.0", "192.168.1.1", "8.8.8.8",
         "Incorrect IP address setting."},
        {true, true, "192.168.1.10", "", "192.168.1.1", "8.8.8.8", "Please enter Subnet Mask."},
        {true, true, "192.168.1.10", "255.255.255.0x", "192.168.1.1", "8.8.8.8",
         "Incorrect IP Subnet Mask setting."},
        {true, true, "192.168.1.10", "255.255.255.0", "", "8.8.8.8",
         "Please enter Gateway address."},
        {true, true, "192.168.1.10", "255.255.255.0", "192.168.1.x", "8.8.8.8",
         "Incorrect Gateway setting."},
        // the gateway outside the subnet
        {true, true, "192.168.1.10", "255.255.255.0", "192.168.2.1", "8.8.8.8",
         "Incorrect Gateway setting."},
        {true, true, "192.168.1.10", "255.255.0.0", "192.168.2.1", "8.8.8.8", ok},
        // the mask is not checked for contiguous bits
        {true, true, "10.1.2.3", "255.0.255.0", "10.9.2.7", "8.8.8.8", ok},
        {true, true, "192.168.1.10", "255.255.255.0", "192.168.1.1", "",
         "Please enter Primary DNS."},
        {true, true, "192.168.1.10", "255.255.255.0", "192.168.1.1", "8.8.8",
         "Incorrect Primary DNS setting."},
        // the checks stop at the first fault: an empty mask wins over a bad gateway and DNS
        {true, true, "10.0.0.1", "", "x", "", "Please enter Subnet Mask."},
        // DHCP: nothing is checked unless the DNS servers are entered by hand
        {false, false, "", "", "", "", ok},
        {false, false, "junk", "junk", "junk", "junk", ok},
        {false, true, "junk", "", "", "", "Please enter Primary DNS."},
        {false, true, "", "", "", "1.2.3.04", "Incorrect Primary DNS setting."},
        {false, true, "", "", "", "1.2.3.4", ok},
    };
    for (const Case& c : cases) {
        NetworkEntries e;
        e.staticAddress = c.isStatic;
        e.dnsManual = c.dnsManual;
        e.ip = c.ip;
        e.mask = c.mask;
        e.gateway = c.gw;
        e.dns1 = c.dns1;
        e.dns2 = "not an address"; // the secondary DNS is never checked
        EXPECT_EQ(wxString(c.fault), ValidateNetwork(e))
            << (c.isStatic ? "static " : "DHCP ") << c.ip << " / " << c.mask << " / " << c.gw
            << " / " << c.dns1;
    }
}
