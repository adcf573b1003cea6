// Measures a discovery of N simulated devices: time from SendDiscover to the last map update,
// peak memory, and the bound the network allows (one round trip plus one TCP connect per device).
// Both are measured under the same conditions: several runs, the two in alternating order, the
// neighbour cache emptied before each, and the median of each reported.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include <wx/init.h>
#include <wx/log.h>
#include <wx/socket.h>

#include "HPTController.h"
#include "Isolation.h"
#include "SimLan.h"
#include "TestLoop.h"
#include "TopologyPageReport.h"

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Notes the time of every map update the controller reports.
struct SlotClock : TopologyPageReport
{
    Clock::time_point last;
    size_t updates = 0;
    void UpdateDeviceSlots() override
    {
        last = Clock::now();
        ++updates;
    }
};

std::string Scenario(int devices)
{
    std::string s = R"({"lan": {"subnet": "10.77.0"}, "devices": [)";
    for (int i = 0; i < devices; ++i)
        s += std::string(i ? "," : "") + R"({"name": "d)" + std::to_string(i) +
             R"(", "model": "HDX430"})";
    return s + "]}";
}

// A Discover from a plain socket on the adapter, and the time until every device answered.
double RawRoundTrip(const hdktest::SimLan& lan, size_t devices, const HPTController& controller)
{
    int fd = socket(AF_INET, SOCK_DGRAM, 0);
    int on = 1;
    setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
    const std::string device = lan.Adapters()[0].name;
    setsockopt(fd, SOL_SOCKET, SO_BINDTODEVICE, device.c_str(),
               static_cast<socklen_t>(device.size() + 1));
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(50127);
    to.sin_addr.s_addr = htonl(INADDR_BROADCAST);
    unsigned char packet[20] = {0x00, 0x42, 0x02, 0x01};
    const MACBytes& mac = controller.GetActiveNIC().GetMAC();
    std::copy(mac.begin(), mac.end(), packet + 4);
    packet[11] = 20;
    const uint32_t ip = controller.GetActiveNIC().GetIPAddr(),
                   mask = controller.GetActiveNIC().GetMaskAddr();
    std::memcpy(packet + 12, &ip, 4);
    std::memcpy(packet + 16, &mask, 4);
    const Clock::time_point start = Clock::now();
    sendto(fd, packet, sizeof packet, 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
    size_t replies = 0;
    unsigned char buffer[4312];
    while (replies < devices && MsSince(start) < 10000) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 100) > 0 && recv(fd, buffer, sizeof buffer, 0) > 0 && buffer[3] == 2)
            ++replies;
    }
    const double ms = MsSince(start);
    close(fd);
    return ms;
}

// One TCP connection to port 80, from connect to established.
double ConnectMs(const std::string& ip)
{
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(80);
    inet_pton(AF_INET, ip.c_str(), &to.sin_addr);
    const Clock::time_point start = Clock::now();
    connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to);
    const double ms = MsSince(start);
    close(fd);
    return ms;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// Every measurement starts from an empty neighbour cache, as a first discovery does.
void ForgetNeighbours()
{
    if (std::system("ip neigh flush all >/dev/null 2>&1") != 0)
        std::fprintf(stderr, "cannot empty the neighbour cache\n");
}

} // namespace

int main(int argc, char** argv)
{
    const int devices = argc > 1 ? std::atoi(argv[1]) : 1;
    if (devices < 1 || !hdktest::EnterPrivateNetwork()) {
        std::fprintf(stderr,
                     "usage: discovery_bench N (as root; enters its own network namespace)\n");
        return 2;
    }
    wxInitializer init(argc, argv);
    // The program logs to standard error, a dozen lines a device: so does the bench.
    delete wxLog::SetActiveTarget(new wxLogStream(&std::cerr));
    wxSocketBase::Initialize();

    const std::string path = "/tmp/hdk-bench-" + std::to_string(getpid()) + ".json";
    std::ofstream(path) << Scenario(devices);
    hdktest::SimLan lan(path);
    std::remove(path.c_str());
    if (!lan.IsUp()) {
        std::fprintf(stderr, "%s\n", lan.Error().c_str());
        return 1;
    }

    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    std::vector<double> discoveries, bounds, roundTrips;
    size_t listed = 0;
    {
        HPTController controller;
        SlotClock slots;
        controller.m_topologyPage = &slots;
        InitNetwork(controller);
        hdktest::Pump(200);

        auto discover = [&] {
            ForgetNeighbours();
            const size_t before = slots.updates;
            const Clock::time_point start = Clock::now();
            controller.SendDiscover();
            hdktest::WaitFor([&] { return slots.updates >= before + static_cast<size_t>(devices); },
                             60000);
            hdktest::Pump(300); // anything later would count as a later update
            listed = std::max(listed, controller.m_allDevices.size());
            discoveries.push_back(
                std::chrono::duration<double, std::milli>(slots.last - start).count());
        };
        auto bound = [&] {
            ForgetNeighbours();
            const double raw = RawRoundTrip(lan, static_cast<size_t>(devices), controller);
            double connects = 0;
            for (const hdktest::SimDevice& d : lan.Devices())
                connects += ConnectMs(d.ip);
            roundTrips.push_back(raw);
            bounds.push_back(raw + connects);
            hdktest::Pump(
                300); // our own socket heard the raw request: let it go before the next run
        };
        for (int run = 0; run < runs; ++run) {
            if (run % 2 == 0) {
                discover();
                bound();
            } else {
                bound();
                discover();
            }
        }
    }

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // The device record prints key traces on standard output: the figures go to standard error.
    std::fprintf(stderr, "%d\t%zu\t%.1f\t%.1f\t%.1f\t%ld\t%d\n", devices, listed,
                 Median(discoveries), Median(bounds), Median(roundTrips), usage.ru_maxrss, runs);
    return listed == static_cast<size_t>(devices) ? 0 : 1;
}
