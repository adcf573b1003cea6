// The SimLan fixture itself: the LAN comes up around this process, devices answer, the log and
// the control channel work, and the destructor leaves nothing behind.
#include <gtest/gtest.h>

#include "SimLan.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstring>
#include <dirent.h>
#include <set>
#include <string>
#include <vector>

using hdktest::SimJson;
using hdktest::SimLan;

namespace {

// Reads two hex digits at every third character, so "02:4e" gives 0x02, 0x4e. It stops after six
// bytes, or when fewer than two characters remain. std::stoul throws on a pair that is not hex.
std::vector<unsigned char> MacBytes(const std::string& text)
{
    std::vector<unsigned char> out;
    for (size_t i = 0; i + 2 <= text.size() && out.size() < 6; i += 3)
        out.push_back(static_cast<unsigned char>(std::stoul(text.substr(i, 2), nullptr, 16)));
    return out;
}

// Broadcasts a Discover from the first adapter and returns the source addresses of the replies.
std::multiset<std::string> DiscoverSources(const SimLan& lan)
{
    // at() throws if the LAN has no adapter.
    const hdktest::SimAdapter& pc = lan.Adapters().at(0);
    int fd = socket(AF_INET, SOCK_DGRAM, 0);
    int on = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
    // Binding to the adapter's interface keeps the broadcast and its replies on the simulated LAN
    // and off the host's other interfaces.
    setsockopt(fd, SOL_SOCKET, SO_BINDTODEVICE, pc.name.c_str(),
               static_cast<socklen_t>(pc.name.size()));
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(50127);
    // The socket is bound to the same port it broadcasts to, so replies sent back to that port
    // reach it.
    bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local);

    // The request is these four bytes, the six MAC bytes, two more bytes, and then the IPv4
    // address and mask, four bytes each in the network order inet_pton gives.
    std::vector<unsigned char> pkt = {0x00, 0x42, 0x02, 0x01};
    for (unsigned char b : MacBytes(pc.mac))
        pkt.push_back(b);
    pkt.push_back(0x00);
    pkt.push_back(0x14);
    in_addr ip{}, mask{};
    inet_pton(AF_INET, pc.ip.c_str(), &ip);
    inet_pton(AF_INET, pc.mask.c_str(), &mask);
    pkt.insert(pkt.end(), reinterpret_cast<unsigned char*>(&ip),
               reinterpret_cast<unsigned char*>(&ip) + 4);
    pkt.insert(pkt.end(), reinterpret_cast<unsigned char*>(&mask),
               reinterpret_cast<unsigned char*>(&mask) + 4);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(50127);
    to.sin_addr.s_addr = htonl(INADDR_BROADCAST);
    sendto(fd, pkt.data(), pkt.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);

    // recvfrom fails once a second passes with no datagram, and that ends the loop; replies that
    // keep arriving keep it going.
    timeval tv{1, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    std::multiset<std::string> sources;
    unsigned char buf[4312];
    while (true) {
        sockaddr_in from{};
        socklen_t len = sizeof from;
        ssize_t n = recvfrom(fd, buf, sizeof buf, 0, reinterpret_cast<sockaddr*>(&from), &len);
        if (n < 0)
            break;
        // Only datagrams of four or more bytes with 0x02 at index 3 count. The request has 0x01
        // there, so a copy of it received back is skipped. The multiset keeps duplicates, so a
        // double reply shows in the count.
        if (n >= 4 && buf[3] == 0x02)
            sources.insert(inet_ntoa(from.sin_addr));
    }
    close(fd);
    return sources;
}

bool NamespaceListed(const std::string& prefix)
{
    bool found = false;
    // A missing /run/netns means no namespace. Requiring the dash after the prefix stops "lan-1"
    // from matching "lan-10-x".
    if (DIR* dir = opendir("/run/netns")) {
        while (dirent* e = readdir(dir))
            if (std::string(e->d_name).rfind(prefix + "-", 0) == 0)
                found = true;
        closedir(dir);
    }
    return found;
}

} // namespace

TEST(SimLan, DefaultLanAnswersLogsAndTakesControl)
{
    std::string prefix;
    {
        // The inner scope destroys the LAN before the last check, so no namespace with its prefix
        // may remain by then.
        SimLan lan;
        ASSERT_TRUE(lan.IsUp()) << lan.Error();
        prefix = lan.Prefix();
        ASSERT_EQ(lan.Devices().size(), 4u);
        const hdktest::SimDevice* office = lan.Find("office");
        ASSERT_NE(office, nullptr);
        EXPECT_EQ(office->model, "HDX430");
        EXPECT_EQ(office->mac, "02:4e:41:53:03:00");
        EXPECT_FALSE(office->key.empty());

        std::multiset<std::string> sources = DiscoverSources(lan);
        EXPECT_EQ(sources.size(), 4u);
        EXPECT_EQ(sources.count(office->ip), 1u);

        SimJson entry = lan.WaitFor("office", "Discover");
        ASSERT_FALSE(entry.IsNull());
        EXPECT_EQ(entry["mac"].Str(), lan.Adapters()[0].mac);
        EXPECT_EQ(entry["block"]["ip"].Str(), lan.Adapters()[0].ip);

        // The fault silences only this device: three replies, none of them from its address.
        ASSERT_TRUE(lan.SetFault("office", "no_reply", "true"));
        sources = DiscoverSources(lan);
        EXPECT_EQ(sources.size(), 3u);
        EXPECT_EQ(sources.count(office->ip), 0u);
        ASSERT_TRUE(lan.ClearFaults("office"));
        EXPECT_EQ(lan.State("office")["hostname"].Str(), "OfficeNAS");
        EXPECT_TRUE(NamespaceListed(prefix));
    }
    EXPECT_FALSE(NamespaceListed(prefix));
}

TEST(SimJson, ParsesWhatTheSimulatorWrites)
{
    bool ok = false;
    SimJson v = SimJson::Parse(
        R"({"a": [1, "x\tA\u00e9"], "items": [["ERROR", "InitHDD"]], "t": 1.5, "n": null})", &ok);
    ASSERT_TRUE(ok);
    // size_t(0) selects the index overload; a bare 0 also converts to a pointer and would be
    // ambiguous with a string key.
    EXPECT_EQ(v["a"][size_t(0)].Int(), 1);
    EXPECT_EQ(v["a"][size_t(1)].Str(), "x\tA\xc3\xa9");
    EXPECT_EQ(v.Item("ERROR"), "InitHDD");
    EXPECT_TRUE(v["n"].IsNull());
    // Indexing a missing key, and then indexing that result, yields null rather than failing.
    EXPECT_TRUE(v["missing"]["deeper"].IsNull());
    SimJson::Parse("{\"a\": ", &ok);
    EXPECT_FALSE(ok);
}
