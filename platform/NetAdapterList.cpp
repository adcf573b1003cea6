// Reads the adapter list from getifaddrs, sysfs, /proc/net/route and /etc/resolv.conf.
#include "NetAdapterList.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <linux/ethtool.h>
#include <linux/sockios.h>
#include <net/if.h>
#include <net/if_arp.h>
#include <netpacket/packet.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The whole file as text. A file that cannot be opened gives empty text, which the parsers below
// read as no routes or no name servers.
std::string ReadFile(const char* path)
{
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool PathExists(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

wxString AddressText(const struct sockaddr* sa)
{
    if (sa == nullptr || sa->sa_family != AF_INET)
        return "0.0.0.0";
    char text[INET_ADDRSTRLEN] = {0};
    const struct sockaddr_in* in = reinterpret_cast<const struct sockaddr_in*>(sa);
    inet_ntop(AF_INET, &in->sin_addr, text, sizeof text);
    return wxString::FromAscii(text);
}

// The driver behind an adapter ("veth", "bridge", "e1000e"...), empty when the system does not say.
wxString DriverName(const char* ifname)
{
    // The datagram socket serves only as a handle for the ethtool ioctl, and it is closed on every
    // path once it is open.
    int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return wxString();
    struct ethtool_drvinfo info;
    std::memset(&info, 0, sizeof info);
    info.cmd = ETHTOOL_GDRVINFO;
    struct ifreq req;
    std::memset(&req, 0, sizeof req);
    std::strncpy(req.ifr_name, ifname, IFNAMSIZ - 1);
    req.ifr_data = reinterpret_cast<char*>(&info);
    wxString driver;
    if (ioctl(fd, SIOCETHTOOL, &req) == 0)
        driver = wxString::FromUTF8(info.driver, strnlen(info.driver, sizeof info.driver));
    close(fd);
    return driver;
}

// Accepts only a whole, non-empty hexadecimal field that fits 32 bits. For example, "0003" gives
// 3, but "00G3" is refused.
bool ParseHex(const std::string& text, unsigned long& value)
{
    char* end = nullptr;
    value = std::strtoul(text.c_str(), &end, 16);
    return !text.empty() && end != nullptr && *end == '\0' && value <= 0xFFFFFFFFul;
}

// Per-adapter work state: up and haveIPv4 steer the later passes but are not part of the
// NetAdapter returned.
struct Collected
{
    NetAdapter adapter;
    bool up = false;
    bool haveIPv4 = false;
};

struct IfAddrsFree
{
    void operator()(struct ifaddrs* list) const { freeifaddrs(list); }
};

} // namespace

std::map<wxString, wxString> ParseRouteGateways(const std::string& procNetRoute)
{
    std::map<wxString, wxString> gateways;
    std::istringstream lines(procNetRoute);
    std::string line;
    std::getline(lines, line); // column titles
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string iface, destination, gateway, flags;
        if (!(fields >> iface >> destination >> gateway >> flags))
            continue;
        unsigned long dest = 0, gw = 0, fl = 0;
        if (!ParseHex(destination, dest) || !ParseHex(gateway, gw) || !ParseHex(flags, fl))
            continue;
        const unsigned long RTF_UP_FLAG = 0x1, RTF_GATEWAY_FLAG = 0x2;
        // Only a default route (destination 0) that is up and goes through a gateway counts. For
        // example, flags 0003 pass, but 0001, a route without a gateway, does not.
        if (dest != 0 || (fl & RTF_UP_FLAG) == 0 || (fl & RTF_GATEWAY_FLAG) == 0)
            continue;
        wxString name = wxString::FromUTF8(iface.c_str());
        // Keeps the first default route that the table lists for an adapter and ignores any later
        // one.
        if (gateways.count(name) != 0)
            continue;
        // The kernel prints the address as a host-order number of network-order bytes.
        struct in_addr addr;
        // For example, on a little-endian machine the field 0102A8C0 stores the bytes C0 A8 02 01
        // and prints as 192.168.2.1.
        addr.s_addr = static_cast<uint32_t>(gw);
        char text[INET_ADDRSTRLEN] = {0};
        inet_ntop(AF_INET, &addr, text, sizeof text);
        gateways[name] = wxString::FromAscii(text);
    }
    return gateways;
}

std::vector<wxString> ParseResolvNameservers(const std::string& resolvConf)
{
    std::vector<wxString> servers;
    std::istringstream lines(resolvConf);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string keyword, value;
        // Lines with another keyword, a comment or no value are skipped, and only the first word
        // after the keyword is read.
        if (!(fields >> keyword >> value) || keyword != "nameserver")
            continue;
        struct in_addr addr;
        if (inet_pton(AF_INET, value.c_str(), &addr) != 1)
            continue; // IPv6 servers do not apply
        if ((ntohl(addr.s_addr) >> 24) == 127)
            continue; // a local stub resolver, not a server of the network
        servers.push_back(wxString::FromAscii(value.c_str()));
    }
    return servers;
}

std::vector<NetAdapter> ListNetAdapters()
{
    std::vector<NetAdapter> result;
    struct ifaddrs* raw = nullptr;
    if (getifaddrs(&raw) != 0)
        return result;
    std::unique_ptr<struct ifaddrs, IfAddrsFree> list(raw);

    std::vector<Collected> found;
    // Linear lookup by name among the adapters collected so far. It returns null for a name not
    // listed.
    auto entry = [&found](const char* name) -> Collected* {
        for (Collected& c : found)
            if (c.adapter.name == wxString::FromUTF8(name))
                return &c;
        return nullptr;
    };

    // Link entries first: they decide which adapters are listed.
    for (struct ifaddrs* ifa = list.get(); ifa != nullptr; ifa = ifa->ifa_next) {
        if (ifa->ifa_addr == nullptr || ifa->ifa_addr->sa_family != AF_PACKET)
            continue;
        const struct sockaddr_ll* ll = reinterpret_cast<const struct sockaddr_ll*>(ifa->ifa_addr);
        // Wireless adapters also report the Ethernet hardware type here, so both kinds are kept
        // while loopback, PPP and tunnels drop out.
        if (ll->sll_hatype != ARPHRD_ETHER || (ifa->ifa_flags & IFF_LOOPBACK) != 0)
            continue;
        if (entry(ifa->ifa_name) != nullptr)
            continue;
        Collected c;
        c.adapter.name = wxString::FromUTF8(ifa->ifa_name);
        c.adapter.index = static_cast<unsigned>(ll->sll_ifindex);
        c.up = (ifa->ifa_flags & IFF_UP) != 0;
        // Copies no more than the six bytes that mac holds, and a shorter hardware address leaves
        // the rest zero.
        std::memcpy(c.adapter.mac, ll->sll_addr, std::min<size_t>(6, ll->sll_halen));
        const std::string sys = std::string("/sys/class/net/") + ifa->ifa_name;
        // Either sysfs entry marks an 802.11 device; anything else counts as Ethernet.
        c.adapter.wireless = PathExists(sys + "/wireless") || PathExists(sys + "/phy80211");
        wxString driver = DriverName(ifa->ifa_name);
        // For example "e1000e eth0", or just "eth0" when no driver name comes back.
        c.adapter.description = driver.empty() ? c.adapter.name : driver + " " + c.adapter.name;
        found.push_back(c);
    }

    // The first IPv4 address of each listed adapter that is up.
    for (struct ifaddrs* ifa = list.get(); ifa != nullptr; ifa = ifa->ifa_next) {
        if (ifa->ifa_addr == nullptr || ifa->ifa_addr->sa_family != AF_INET)
            continue;
        Collected* c = entry(ifa->ifa_name);
        if (c == nullptr || c->haveIPv4 || !c->up)
            continue;
        c->haveIPv4 = true;
        c->adapter.ip = AddressText(ifa->ifa_addr);
        c->adapter.mask = AddressText(ifa->ifa_netmask);
    }

    std::map<wxString, wxString> gateways = ParseRouteGateways(ReadFile("/proc/net/route"));
    std::vector<wxString> servers = ParseResolvNameservers(ReadFile("/etc/resolv.conf"));

    // Sorting by interface index gives the system's interface order, whatever order getifaddrs
    // listed the entries in.
    std::sort(found.begin(), found.end(), [](const Collected& a, const Collected& b) {
        return a.adapter.index < b.adapter.index;
    });
    for (Collected& c : found) {
        auto gw = gateways.find(c.adapter.name);
        if (gw != gateways.end() && c.haveIPv4)
            c.adapter.gateway = gw->second;
        if (c.haveIPv4) {
            if (servers.size() > 0)
                c.adapter.dns1 = servers[0];
            if (servers.size() > 1)
                c.adapter.dns2 = servers[1];
        }
        result.push_back(c.adapter);
    }
    return result;
}
