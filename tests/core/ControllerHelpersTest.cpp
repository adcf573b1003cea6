// The controller's small helpers: saved MAC text, device host, TCP framing, older models, adapter sources.
#include <gtest/gtest.h>

#include <vector>

#include "DeviceURL.h"
#include "MACText.h"
#include "NetAdapterList.h"
#include "OlderModels.h"
#include "PacketFramer.h"

// Tests the controller's small parsing and framing helpers by feeding each one literal input and
// checking its result. ParseMACText, HostOfURL and IsOlderModelID are checked as pure functions.
// PacketFramer is a buffer: Append adds raw bytes, and each Next call either removes one whole
// packet or reports the stream broken. ParseRouteGateways and ParseResolvNameservers read
// route-table and resolver text of the Linux formats and return only the entries the controller
// can use.
TEST(ParseMACText, ReadsSixHexNumbersInEitherCase)
{
    unsigned char mac[6] = {0};
    ASSERT_TRUE(ParseMACText("00:1a:2B:3c:4D:ff", mac));
    const unsigned char want[6] = {0x00, 0x1a, 0x2b, 0x3c, 0x4d, 0xff};
    EXPECT_EQ(0, memcmp(mac, want, 6));
}

TEST(ParseMACText, RefusesShortOrMalformedTextAndLeavesTheBytes)
{
    const char* bad[] = {"",
                         "00:1a:2b:3c:4d",
                         "00:1a:2b:3c:4d:5",
                         "00:1a:2b:3c:4d:5e:",
                         "00-1a-2b-3c-4d-5e",
                         "00:1a:2b:3c:4d:5g",
                         "0x:1a:2b:3c:4d:5e",
                         " 0:1a:2b:3c:4d:5e",
                         "00:1a:2b:3c:4d:5e6"};
    for (const char* text : bad) {
        // Each case starts from a buffer of 9s, so any byte the parser writes before it rejects
        // the text shows up as a failure.
        unsigned char mac[6] = {9, 9, 9, 9, 9, 9};
        EXPECT_FALSE(ParseMACText(text, mac)) << text;
        for (unsigned char b : mac)
            EXPECT_EQ(9, b) << text;
    }
}

TEST(HostOfURL, TakesOffSchemePortPathAndUser)
{
    const struct
    {
        const char* url;
        const char* host;
    } cases[] = {
        {"http://10.0.0.5", "10.0.0.5"},
        {"http://10.0.0.5:8080/admin", "10.0.0.5"},
        {"https://10.0.0.6/", "10.0.0.6"},
        {"10.0.0.7", "10.0.0.7"},
        {"http://user:pw@10.0.0.8:81?x", "10.0.0.8"},
        {"http://", ""},
        {"", ""},
        {"http://nas.local/index.html", "nas.local"},
    };
    // The scheme-only and empty URLs both give an empty host, not an error.
    for (const auto& c : cases)
        EXPECT_EQ(wxString(c.host), HostOfURL(c.url)) << c.url;
}

namespace {
// Builds a fake packet of the given total length: marker bytes 0x00 0x42, version 2, the code,
// filler 0x5a, and the length big-endian in bytes 10 and 11 (30 gives 0x00, 0x1e).
std::vector<unsigned char> Packet(unsigned char code, size_t length)
{
    std::vector<unsigned char> p(length, 0x5a);
    p[0] = 0x00;
    p[1] = 0x42;
    p[2] = 2;
    p[3] = code;
    p[10] = static_cast<unsigned char>(length >> 8);
    p[11] = static_cast<unsigned char>(length & 0xff);
    return p;
}
} // namespace

TEST(PacketFramer, JoinsSplitReadsAndSeparatesJoinedOnes)
{
    PacketFramer framer;
    std::vector<unsigned char> a = Packet(8, 30), b = Packet(8, 25), out;
    bool broken = false;

    framer.Append(a.data(), 5); // fewer than 12 bytes: nothing to decode yet
    EXPECT_FALSE(framer.Next(out, broken));
    EXPECT_FALSE(broken);
    // Bytes 5 to 24 make 25 in all: the 12-byte header can be read, but it announces 30 bytes.
    framer.Append(a.data() + 5, 20); // header complete, body not
    EXPECT_FALSE(framer.Next(out, broken));

    // The last 5 bytes of a plus all 25 of b, so one Append must yield two packets.
    std::vector<unsigned char> rest(a.begin() + 25, a.end());
    rest.insert(rest.end(), b.begin(), b.end()); // the end of one and all of the next in one read
    framer.Append(rest.data(), rest.size());
    ASSERT_TRUE(framer.Next(out, broken));
    EXPECT_EQ(a, out);
    ASSERT_TRUE(framer.Next(out, broken));
    EXPECT_EQ(b, out);
    EXPECT_FALSE(framer.Next(out, broken));
    EXPECT_EQ(0u, framer.Buffered());
}

TEST(PacketFramer, DropsAStreamWhoseHeaderIsBroken)
{
    const struct
    {
        size_t at;
        unsigned char value;
    } faults[] = {{1, 0x43}, {11, 5}, {10, 0x20}};
    for (const auto& f : faults) {
        PacketFramer framer;
        std::vector<unsigned char> p = Packet(8, 30), out;
        p[f.at] = f.value;
        framer.Append(p.data(), p.size());
        bool broken = false;
        EXPECT_FALSE(framer.Next(out, broken));
        EXPECT_TRUE(broken);
        EXPECT_EQ(0u, framer.Buffered());
    }
}

TEST(IsOlderModelID, ComparesWholeTextExactly)
{
    // The match is case sensitive and does not trim, and a near name such as HDX430 is refused.
    EXPECT_TRUE(IsOlderModelID("HDX-330 MAX"));
    EXPECT_TRUE(IsOlderModelID("HDX310"));
    EXPECT_FALSE(IsOlderModelID("hdx310"));
    EXPECT_FALSE(IsOlderModelID("HDX-330 "));
    EXPECT_FALSE(IsOlderModelID("HDX430"));
}

TEST(AdapterSources, DefaultGatewayPerAdapterFromTheRouteTable)
{
    const std::string route =
        "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n"
        "eth0\t0000A8C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n"
        "eth0\t00000000\t0101A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n"
        "eth0\t00000000\t0201A8C0\t0003\t0\t0\t200\t00000000\t0\t0\t0\n"
        "wlan0\t00000000\t00000000\t0001\t0\t0\t0\t00000000\t0\t0\t0\n"
        "eth1\t00000000\t010A0A0A\t0003\t0\t0\t0\t00000000\t0\t0\t0\n";
    std::map<wxString, wxString> gw = ParseRouteGateways(route);
    // Of the two eth0 default routes the first is kept; here it also has the lower metric.
    EXPECT_EQ("192.168.1.1", gw["eth0"]); // the first one listed
    EXPECT_EQ("10.10.10.1", gw["eth1"]);
    EXPECT_EQ(0u, gw.count("wlan0")); // a device route has no gateway
}

TEST(AdapterSources, NameServersSkipLocalStubsAndIPv6)
{
    const std::string conf = "# comment\nsearch lan\nnameserver 127.0.0.53\nnameserver fe80::1\n"
                             "nameserver 192.168.1.1\n  nameserver\t8.8.8.8\nnameserver 1.1.1.1\n";
    std::vector<wxString> servers = ParseResolvNameservers(conf);
    ASSERT_EQ(3u, servers.size());
    EXPECT_EQ("192.168.1.1", servers[0]);
    // The third is 1.1.1.1.
    EXPECT_EQ("8.8.8.8", servers[1]);
}
