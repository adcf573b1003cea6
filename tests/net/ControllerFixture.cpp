// A controller on a simulated LAN: devices from the simulator, recording pages, captured log.
#include "ControllerFixture.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include <dirent.h>
#include <unistd.h>

#include <wx/filefn.h>
#include <wx/filename.h>

#include "SimJson.h"
#include "TestLoop.h"

namespace {

// Turns each byte into two lowercase hex digits, so {0x0a, 0xff} becomes "0aff" and empty input
// gives an empty string; the result goes on a command line where Python's bytes.fromhex reads it
// back.
std::string Hex(const std::vector<unsigned char>& bytes)
{
    std::string text;
    // Two digits plus the terminating NUL that snprintf writes.
    char two[3];
    for (unsigned char b : bytes) {
        std::snprintf(two, sizeof two, "%02x", b);
        text += two;
    }
    return text;
}

} // namespace

// True only when the shell reports exit status zero, so a shell that cannot start also counts as
// failure.
bool RunCommand(const std::string& command)
{
    return std::system(command.c_str()) == 0;
}

// Counts the entries of /proc/self/fd, including "." and ".." and the descriptor opendir itself
// holds, so the count has a fixed offset and only comparing two counts is meaningful; it returns 0
// if the directory cannot be opened.
size_t OpenFiles()
{
    size_t n = 0;
    if (DIR* dir = opendir("/proc/self/fd")) {
        while (readdir(dir) != nullptr)
            ++n;
        closedir(dir);
    }
    return n;
}

// The last octet is n + 1 in two hex digits, so adapter 0 gives "02:50:43:00:00:01"; the other
// five octets are fixed.
std::string PCAdapterMAC(int n)
{
    char text[18];
    std::snprintf(text, sizeof text, "02:50:43:00:00:%02x", n + 1);
    return text;
}

// Builds 00 42, version, code, six MAC bytes, a big-endian length, then block and text; the length
// includes the 12 header bytes, so a 4-byte block with text "ab" gives 18, sent as 0x00 0x12.
std::vector<unsigned char> HandPacket(unsigned char code, const std::string& mac,
                                      const std::vector<unsigned char>& block,
                                      const std::string& text, unsigned char version)
{
    std::vector<unsigned char> p = {0x00, 0x42, version, code};
    // If the MAC string does not parse fully, the unparsed octets stay zero.
    unsigned int b[6] = {0};
    std::sscanf(mac.c_str(), "%x:%x:%x:%x:%x:%x", &b[0], &b[1], &b[2], &b[3], &b[4], &b[5]);
    for (unsigned int x : b)
        p.push_back(static_cast<unsigned char>(x));
    const size_t length = 12 + block.size() + text.size();
    p.push_back(static_cast<unsigned char>(length >> 8));
    p.push_back(static_cast<unsigned char>(length & 0xff));
    p.insert(p.end(), block.begin(), block.end());
    p.insert(p.end(), text.begin(), text.end());
    return p;
}

// ---------------------------------------------------------------- log capture

LogCapture::LogCapture()
{
    // Keeps the previous target so the destructor can restore it; captures must therefore be
    // destroyed in reverse order of creation.
    m_previous = wxLog::SetActiveTarget(this);
}

LogCapture::~LogCapture()
{
    wxLog::SetActiveTarget(m_previous);
}

// Level and record info are ignored; each message is kept verbatim and also echoed to stderr so it
// still shows in test output.
void LogCapture::DoLogRecord(wxLogLevel level, const wxString& text, const wxLogRecordInfo& info)
{
    (void)level;
    (void)info;
    messages.push_back(text);
    std::fprintf(stderr, "%s\n", static_cast<const char*>(text.utf8_str()));
}

// Counts exact matches only.
size_t LogCapture::Count(const wxString& message) const
{
    size_t n = 0;
    for (const wxString& m : messages)
        if (m == message)
            ++n;
    return n;
}

// ---------------------------------------------------------------- the LAN

void ControllerFixture::StartLan(const std::string& scenario, int adapters)
{
    // The inner scope closes the stream so the scenario is flushed before SimLan reads the file,
    // which is deleted right after.
    const std::string path = "/tmp/hdk-ctrl-" + std::to_string(getpid()) + ".json";
    {
        std::ofstream out(path);
        out << scenario;
    }
    m_lan.reset(new hdktest::SimLan(path, adapters));
    wxRemoveFile(path);
    // On failure ASSERT_TRUE returns from here, so no controller is made.
    ASSERT_TRUE(m_lan->IsUp()) << m_lan->Error();
    MakeController();
}

void ControllerFixture::MakeController()
{
    // A second start: the last one's controller, configuration and log go first.
    m_ctrl.reset();
    hdktest::Pump(50); // sockets are released when the loop is idle
    // Freed after the controller, which was given a raw pointer to it.
    m_config.reset();
    // The old capture must be destroyed before the new one is created: with reset(new ...) alone,
    // the new capture would activate first, then the old destructor would restore the earlier
    // target over it.
    m_log.reset();
    m_log.reset(new LogCapture());
    m_configPath = "/tmp/hdk-ctrl-" + std::to_string(getpid()) + ".conf";
    // A leftover file would give the new controller a stale configuration.
    if (wxFileExists(m_configPath))
        wxRemoveFile(m_configPath);
    m_config.reset(new wxFileConfig(wxEmptyString, wxEmptyString, m_configPath, wxEmptyString,
                                    wxCONFIG_USE_LOCAL_FILE));
    m_ctrl.reset(new HPTController());
    m_ctrl->SetConfig(m_config.get());
    m_pages.ConnectTo(*m_ctrl);
    InitNetwork(*m_ctrl);
}

void ControllerFixture::TearDown()
{
    // Same teardown order as MakeController: controller, idle pump, configuration, log.
    m_ctrl.reset();
    hdktest::Pump(50); // sockets are released when the loop is idle
    m_config.reset();
    if (!m_configPath.empty() && wxFileExists(m_configPath))
        wxRemoveFile(m_configPath);
    m_log.reset();
    // Kills every process in the raw namespace, such as the TCP server or impostor, before
    // deleting it.
    if (!m_rawNetns.empty())
        RunCommand("ip netns pids " + m_rawNetns + " | xargs -r kill 2>/dev/null; ip netns del " +
                   m_rawNetns);
    for (const std::string& file : {m_impostorLog, m_impostorPid})
        if (!file.empty() && wxFileExists(file))
            wxRemoveFile(file);
    // The LAN goes last because the raw host's veth end lives on its bridge.
    m_lan.reset();
}

// True once at least count devices are known, more being allowed; false if ms runs out first.
bool ControllerFixture::DiscoverDevices(size_t count, int ms)
{
    m_ctrl->SendDiscover();
    return hdktest::WaitFor([&] { return m_ctrl->m_allDevices.size() >= count; }, ms);
}

// Creates namespace "<prefix>-raw" and a veth pair whose one end joins bridge br<segment> inside
// "<prefix>-br" and whose other end moves into the raw namespace with a /24 address; the names are
// fixed, so a fixture supports one raw host.
void ControllerFixture::AddRawHost(const std::string& ip, int segment)
{
    m_rawNetns = m_lan->Prefix() + "-raw";
    const std::string br = m_lan->Prefix() + "-br";
    const std::string a = m_lan->Prefix() + "ra", b = m_lan->Prefix() + "rb";
    ASSERT_TRUE(RunCommand(
        "ip netns add " + m_rawNetns + " && ip -n " + m_rawNetns + " link set lo up && ip -n " +
        br + " link add " + a + " type veth peer name " + b + " && ip -n " + br + " link set " + a +
        " master br" + std::to_string(segment) + " up && ip -n " + br + " link set " + b +
        " netns " + m_rawNetns + " && ip -n " + m_rawNetns + " addr add " + ip +
        "/24 broadcast + dev " + b + " && ip -n " + m_rawNetns + " link set " + b + " up"));
    // Bridge ports that are not yet forwarding drop frames, so traffic sent earlier could be lost.
    ASSERT_TRUE(WaitForwarding());
}

bool ControllerFixture::WaitForwarding(int ms)
{
    // grep -qv succeeds when any line lacks "state forwarding", so a zero exit means some port is
    // still not forwarding; empty bridge output counts as all forwarding.
    const std::string anyNotForwarding =
        "bridge -n " + m_lan->Prefix() + "-br link show | grep -qv 'state forwarding'";
    return hdktest::WaitFor([&] { return !RunCommand(anyNotForwarding); }, ms);
}

size_t ControllerFixture::QueuedUDPBytes(int port)
{
    // /proc/net/udp: "sl local_address rem_address st tx_queue:rx_queue ...", hex.
    std::ifstream table("/proc/net/udp");
    std::string line;
    // Skips the header line.
    std::getline(table, line);
    size_t queued = 0;
    while (std::getline(table, line)) {
        unsigned slot = 0, localIp = 0, localPort = 0, remoteIp = 0, remotePort = 0, state = 0;
        unsigned long tx = 0, rx = 0;
        // Fields are hex: a local address of "0100007F:C3CF" is port 50127; rx_queue is summed for
        // every socket on the port in this process's namespace.
        if (std::sscanf(line.c_str(), " %u: %x:%x %x:%x %x %lx:%lx", &slot, &localIp, &localPort,
                        &remoteIp, &remotePort, &state, &tx, &rx) == 8 &&
            static_cast<int>(localPort) == port)
            queued += rx;
    }
    return queued;
}

void ControllerFixture::RawSendUDP(const std::vector<unsigned char>& bytes, const std::string& to)
{
    // Sends one datagram to port 50127 from the raw namespace, with SO_BROADCAST set so the target
    // may be a broadcast address.
    ASSERT_TRUE(RunCommand("ip netns exec " + m_rawNetns +
                           " /usr/bin/python3 -c 'import socket,sys; "
                           "s=socket.socket(socket.AF_INET,socket.SOCK_DGRAM); "
                           "s.setsockopt(socket.SOL_SOCKET,socket.SO_BROADCAST,1); "
                           "s.sendto(bytes.fromhex(sys.argv[1]),(sys.argv[2],50127))' " +
                           Hex(bytes) + " " + to));
}

void ControllerFixture::RawServeTCP(const std::vector<std::vector<unsigned char>>& chunks,
                                    int pauseMs)
{
    std::string args;
    for (const auto& c : chunks)
        args += " " + Hex(c);
    // A leftover ready file would signal readiness before the new listener exists.
    const std::string ready = "/tmp/hdk-ctrl-" + m_lan->Prefix() + ".tcpready";
    if (wxFileExists(ready))
        wxRemoveFile(ready);
    // The trailing & backgrounds the server, so this checks only that the shell launched it; the
    // server accepts one connection on 50128, sends each chunk followed by a pause of pauseMs,
    // then holds the connection for 2 s before closing.
    ASSERT_TRUE(
        RunCommand("ip netns exec " + m_rawNetns +
                   " /usr/bin/python3 -c 'import socket,sys,time\n"
                   "l=socket.socket(); l.setsockopt(socket.SOL_SOCKET,socket.SO_REUSEADDR,1)\n"
                   "l.bind((\"0.0.0.0\",50128)); l.listen(1); open(sys.argv[2],\"w\").close()\n"
                   "c,_=l.accept()\n"
                   "for h in sys.argv[3:]:\n"
                   "  c.sendall(bytes.fromhex(h)); time.sleep(float(sys.argv[1])/1000)\n"
                   "time.sleep(2); c.close()' " +
                   std::to_string(pauseMs) + " " + ready + args + " >/dev/null 2>&1 &"));
    // The ready file is created after listen, so connecting is possible once it appears; the wait
    // result is ignored and execution continues after 5 s.
    hdktest::WaitFor([&] { return wxFileName::FileExists(ready); }, 5000);
    wxRemoveFile(ready);
}

void ControllerFixture::StartImpostor(const std::string& ip, const std::string& deviceIp,
                                      double delay, const std::string& options)
{
    const std::string base = "/tmp/hdk-ctrl-" + m_lan->Prefix() + "-impostor";
    // A previous impostor is killed through its pid file before a new one starts.
    if (!m_impostorPid.empty())
        RunCommand("kill $(cat " + m_impostorPid + ") 2>/dev/null");
    m_impostorLog = base + ".jsonl";
    m_impostorPid = base + ".pid";
    const std::string ready = base + ".ready";
    // Clearing the old log means ImpostorLog sees only this run's entries.
    for (const std::string& stale : {m_impostorLog, ready})
        if (wxFileExists(stale))
            wxRemoveFile(stale);
    // $! writes the pid of the backgrounded impostor to the pid file, for later kill and cleanup.
    ASSERT_TRUE(RunCommand("ip netns exec " + m_rawNetns + " /usr/bin/python3 " +
                           hdktest::SimLan::SourceDir() + "/tests/support/impostor.py " +
                           hdktest::SimLan::SourceDir() + "/sim " + ip + " " + deviceIp + " " +
                           m_impostorLog + " " + ready + " " + std::to_string(delay) + " " +
                           options + " >/dev/null 2>&1 & echo $! > " + m_impostorPid));
    ASSERT_TRUE(hdktest::WaitFor([&] { return wxFileName::FileExists(ready); }, 15000));
    wxRemoveFile(ready);
}

std::vector<hdktest::SimJson> ControllerFixture::ImpostorLog() const
{
    std::vector<hdktest::SimJson> entries;
    std::ifstream in(m_impostorLog);
    std::string line;
    // One SimJson per line; a missing log file yields an empty list.
    while (std::getline(in, line))
        entries.push_back(hdktest::SimJson::Parse(line));
    return entries;
}

std::vector<std::string> ControllerFixture::ImpostorHeard() const
{
    std::vector<std::string> kinds;
    // The "kind" field of each entry, in log order.
    for (const hdktest::SimJson& entry : ImpostorLog())
        kinds.push_back(entry["kind"].Str());
    return kinds;
}
