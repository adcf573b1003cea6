// The adapter list and the adapter choice, on virtual adapters built in the test's own namespace.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "ControllerFixture.h"
#include "Isolation.h"
#include "NetAdapterList.h"

namespace {

// The MAC as "ip" reports it (sysfs shows the namespace it was mounted in, not this one).
std::string LinkMAC(const std::string& name)
{
    // Stays empty when ip cannot be run or prints nothing, so a failed lookup shows up as a
    // mismatch against MACText rather than a crash.
    std::string mac;
    // sed keeps only the colon-separated hex after "link/ether"; a line without that field passes
    // through unchanged.
    if (FILE* out =
            popen(("ip -o link show " + name + " | sed 's/.*link\\/ether \\([0-9a-f:]*\\).*/\\1/'")
                      .c_str(),
                  "r")) {
        char line[64] = {0};
        if (fgets(line, sizeof line, out) != nullptr)
            mac = line;
        pclose(out);
    }
    // fgets keeps the newline; trimming it (and trailing spaces) lets the text compare equal to
    // MACText's output.
    while (!mac.empty() && (mac.back() == '\n' || mac.back() == ' '))
        mac.pop_back();
    return mac;
}

// Lower-case hex with colons, the form ip prints; 17 characters plus the terminator fill the
// 18-byte buffer.
std::string MACText(const unsigned char* mac)
{
    char text[18];
    std::snprintf(text, sizeof text, "%02x:%02x:%02x:%02x:%02x:%02x", mac[0], mac[1], mac[2],
                  mac[3], mac[4], mac[5]);
    return text;
}

// Gives nullptr when no adapter has the name, which the test uses to check that an adapter is left
// out.
const NetAdapter* Named(const std::vector<NetAdapter>& list, const char* name)
{
    for (const NetAdapter& a : list)
        if (a.name == name)
            return &a;
    return nullptr;
}

} // namespace

TEST(NetAdapterList, ListsEthernetAdaptersWithTheirFirstAddressAndGateway)
{
    // The links below exist only inside this private network namespace, so the host's own adapters
    // stay out of the list.
    ASSERT_TRUE(hdktest::EnterPrivateNetwork());
    // hdkv0 gets two addresses to show that only the first is reported; hdkdn gets an address but
    // is never set up, so its link stays down; the default route supplies hdkv0's gateway.
    ASSERT_TRUE(RunCommand(
        "ip link add hdkv0 type veth peer name hdkv1 && ip addr add 10.61.0.1/24 dev hdkv0"
        " && ip addr add 10.61.0.7/24 dev hdkv0 && ip link set hdkv0 up && ip link set hdkv1 up"
        " && ip link add hdkbr type bridge && ip addr add 10.62.0.1/16 dev hdkbr"
        " && ip link set hdkbr up && ip link add hdkdn type veth peer name hdkdp"
        " && ip addr add 10.63.0.1/24 dev hdkdn && ip route add default via 10.61.0.254"));
    // Not asserted, because a tun device may not be creatable here; when it exists, it still must
    // not be listed.
    RunCommand("ip tuntap add mode tun hdktun 2>/dev/null && ip addr add 10.64.0.1/24 dev hdktun");

    std::vector<NetAdapter> list = ListNetAdapters();
    EXPECT_EQ(nullptr, Named(list, "lo"));
    EXPECT_EQ(nullptr, Named(list, "hdktun")); // not an Ethernet link
    const NetAdapter* up = Named(list, "hdkv0");
    const NetAdapter* bare = Named(list, "hdkv1");
    const NetAdapter* bridge = Named(list, "hdkbr");
    const NetAdapter* down = Named(list, "hdkdn");
    ASSERT_TRUE(up && bare && bridge && down);

    EXPECT_EQ("10.61.0.1", up->ip); // the first address only
    EXPECT_EQ("255.255.255.0", up->mask);
    EXPECT_EQ("10.61.0.254", up->gateway);
    EXPECT_EQ(LinkMAC("hdkv0"), MACText(up->mac));
    EXPECT_FALSE(up->wireless);
    EXPECT_NE(wxNOT_FOUND, up->description.Find("veth"));
    EXPECT_EQ("0.0.0.0", bare->ip);
    EXPECT_EQ("0.0.0.0", bare->gateway);
    EXPECT_EQ("10.62.0.1", bridge->ip);
    EXPECT_EQ("255.255.0.0", bridge->mask);
    EXPECT_EQ("0.0.0.0", down->ip); // configured, but the link is down
    EXPECT_TRUE(bare->dns1.empty());

    // The name servers of the system, without local stubs, on every adapter with an address.
    std::ifstream conf("/etc/resolv.conf");
    std::stringstream text;
    text << conf.rdbuf();
    // The expected servers come from the machine's own resolv.conf through the same parser, so an
    // empty file expects an empty dns1 and dns2.
    std::vector<wxString> servers = ParseResolvNameservers(text.str());
    EXPECT_EQ(servers.empty() ? wxString() : servers[0], up->dns1);
    EXPECT_EQ(servers.size() < 2 ? wxString() : servers[1], up->dns2);

    // Stable order: the same list twice.
    std::vector<NetAdapter> again = ListNetAdapters();
    ASSERT_EQ(list.size(), again.size());
    for (size_t i = 0; i < list.size(); ++i)
        EXPECT_EQ(list[i].name, again[i].name);
}

TEST(NetAdapterList, TheFirstUsableAdapterIsActiveAndEachUsableOneGetsASocket)
{
    ASSERT_TRUE(hdktest::EnterPrivateNetwork());
    // Installed before the controllers are made, so the "Active NIC" line from InitNetwork is
    // kept.
    LogCapture log;
    {
        // With only loopback, no adapter is listed; InitNetwork then still picks NIC 0, opens no
        // sockets, and the active NIC's MAC is six 'a' bytes.
        HPTController none; // only loopback here
        EXPECT_TRUE(none.m_nics.empty());
        InitNetwork(none);
        EXPECT_TRUE(log.Has("Active NIC is 0"));
        EXPECT_TRUE(none.m_udpSockets.empty());
        EXPECT_EQ(std::string(6, 'a'), std::string(none.GetActiveNIC().GetMAC().begin(),
                                                   none.GetActiveNIC().GetMAC().end()));
    }

    // In creation order: an adapter without an address, one with 127.0.0.1, then two usable ones.
    ASSERT_TRUE(
        RunCommand("ip link add hdka0 type veth peer name hdka1 && ip link set hdka0 up"
                   " && ip addr add 127.0.0.1/8 dev hdka1 && ip link set hdka1 up"
                   " && ip link add hdkb0 type veth peer name hdkb1"
                   " && ip addr add 10.65.0.1/24 dev hdkb0 && ip addr add 10.66.0.1/24 dev hdkb1"
                   " && ip link set hdkb0 up && ip link set hdkb1 up"));
    HPTController controller;
    ASSERT_EQ(4u, controller.m_nics.size());
    // Starting at the list size means no usable adapter was found yet; std::min then keeps the
    // lowest usable index.
    size_t firstUsable = controller.m_nics.size();
    size_t usable = 0;
    for (size_t i = 0; i < controller.m_nics.size(); ++i) {
        if (!controller.m_nics[i].IsUsable())
            continue;
        ++usable;
        firstUsable = std::min(firstUsable, i);
    }
    ASSERT_EQ(2u, usable); // neither "0.0.0.0" nor "127.0.0.1"
    InitNetwork(controller);
    EXPECT_EQ(controller.m_nics[firstUsable].GetIP(), controller.GetActiveNIC().GetIP());
    EXPECT_EQ(controller.m_nics[firstUsable].GetMAC(), controller.GetActiveNIC().GetMAC());
    // One UDP socket per usable adapter, none for the two unusable ones.
    EXPECT_EQ(2u, controller.m_udpSockets.size());
}
