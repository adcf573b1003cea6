// Brings the simulated LAN up and down through sim/testnet and reads its description and logs.
#include "SimLan.h"

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <thread>

#ifndef HDK_SOURCE_DIR
// Without a definition from the build, paths to sim/ are taken relative to the working directory.
#define HDK_SOURCE_DIR "."
#endif

namespace hdktest {

namespace {

// Single-quotes an argument for /bin/sh.
std::string Quote(const std::string& s)
{
    // Each embedded quote becomes '\'' (close, escaped quote, reopen), so a value such as it's
    // reaches the shell as one word.
    std::string out = "'";
    for (char c : s) {
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    return out + "'";
}

// Runs a shell command; returns its exit status and standard output (stderr joins it).
int Run(const std::string& command, std::string& output)
{
    output.clear();
    // Redirecting stderr into the pipe lets a failing command's message land in the output and so
    // in m_error.
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
        return -1;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, pipe)) > 0)
        output.append(buf, n);
    int status = pclose(pipe);
    // A command ended by a signal reports -1, the same as a failed popen.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Builds digits most significant first: 1295 gives "zz" (35 * 36 + 35), and the do-while makes 0
// give "0".
std::string Base36(unsigned long v)
{
    const char* digits = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string s;
    do {
        s.insert(s.begin(), digits[v % 36]);
        v /= 36;
    } while (v);
    return s;
}

// The JSON object on the last line that starts with '{'.
std::string LastJsonLine(const std::string& output)
{
    // Scans lines from the end: for "log\n{...}\n" the first line seen is the empty one after the
    // last newline, then "{...}" is found and returned.
    size_t end = output.size();
    while (end > 0) {
        size_t start = output.rfind('\n', end - 1);
        start = start == std::string::npos ? 0 : start + 1;
        std::string line = output.substr(start, end - start);
        if (!line.empty() && line[0] == '{')
            return line;
        if (start == 0)
            break;
        end = start - 1;
    }
    return "";
}

} // namespace

std::string SimLan::SourceDir()
{
    return HDK_SOURCE_DIR;
}

std::string SimLan::ScenarioPath(const std::string& scenario)
{
    if (scenario.find('/') != std::string::npos)
        return scenario;
    return SourceDir() + "/sim/scenarios/" + scenario + ".json";
}

SimLan::SimLan(const std::string& scenario, int adapters)
{
    static unsigned counter = 0;
    // at most 8 characters: interface names must stay within 15
    m_prefix = "c" + Base36(static_cast<unsigned long>(getpid())) + Base36(counter++ % 36);
    std::string cmd = Quote(SourceDir() + "/sim/testnet") + " up --scenario " +
                      Quote(ScenarioPath(scenario)) + " --prefix " + m_prefix + " --pc-pid " +
                      std::to_string(getpid()) + " --adapters " +
                      std::to_string(adapters == 2 ? 2 : 1);
    std::string output;
    int status = Run(cmd, output);
    bool ok = false;
    // The description is only read on exit status 0, from the last line of output that starts with
    // '{'.
    if (status == 0)
        m_desc = SimJson::Parse(LastJsonLine(output), &ok);
    if (!ok) {
        m_error = "sim/testnet up failed (" + std::to_string(status) + "): " + output;
        std::string ignored;
        // Running down after a failed up removes whatever part of the LAN did come up; m_up stays
        // false and the lists stay empty.
        Run(Quote(SourceDir() + "/sim/testnet") + " down --prefix " + m_prefix, ignored);
        return;
    }
    m_up = true;
    // Fields missing from the description read as "" or 0 through the Null lookups rather than
    // failing.
    for (const SimJson& a : m_desc["pc"]["adapters"].Elements())
        m_adapters.push_back({a["name"].Str(), a["mac"].Str(), a["ip"].Str(), a["mask"].Str()});
    for (const SimJson& d : m_desc["devices"].Elements()) {
        SimDevice dev;
        dev.name = d["name"].Str();
        dev.model = d["model"].Str();
        dev.hostname = d["hostname"].Str();
        dev.mac = d["mac"].Str();
        dev.ip = d["ip"].Str();
        dev.mask = d["mask"].Str();
        dev.nasId = d["nas_id"].Str();
        dev.key = d["key"].Str();
        dev.log = d["log"].Str();
        dev.ftpRoot = d["ftp_root"].Str();
        dev.adminPassword = d["admin_password"].Str();
        dev.headerVersion = static_cast<int>(d["header_version"].Int());
        dev.status = static_cast<int>(d["status"].Int());
        dev.wireless = d["wireless"].Truthy();
        for (const SimJson& p : d["ports"].Elements())
            dev.ports.push_back({p["iface"].Str(), p["mac"].Str(), p["ip"].Str(), p["mask"].Str()});
        m_devices.push_back(dev);
    }
}

SimLan::~SimLan()
{
    std::string ignored;
    // Runs down with the same prefix whether or not up succeeded; its result is ignored.
    Run(Quote(SourceDir() + "/sim/testnet") + " down --prefix " + m_prefix, ignored);
}

const SimDevice* SimLan::Find(const std::string& name) const
{
    for (const SimDevice& d : m_devices)
        if (d.name == name)
            return &d;
    return nullptr;
}

std::string SimLan::LogPath(const std::string& device) const
{
    const SimDevice* d = Find(device);
    return d ? d->log : std::string();
}

std::vector<SimJson> SimLan::Log(const std::string& device, const std::string& kind) const
{
    std::vector<SimJson> out;
    // An unknown device gives an empty path, and a file that cannot be opened yields no lines, so
    // the result is then empty.
    std::ifstream in(LogPath(device));
    std::string line;
    while (std::getline(in, line)) {
        bool ok = false;
        // Lines that do not parse as JSON are skipped; with an empty kind every parsed entry is
        // kept.
        SimJson entry = SimJson::Parse(line, &ok);
        if (ok && (kind.empty() || entry["kind"].Str() == kind))
            out.push_back(entry);
    }
    return out;
}

SimJson SimLan::WaitFor(const std::string& device, const std::string& kind, double seconds) const
{
    // Rereads the whole log every 50 ms and returns the earliest matching entry, which may have
    // been logged before this call.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (true) {
        std::vector<SimJson> found = Log(device, kind);
        if (!found.empty())
            return found.front();
        if (std::chrono::steady_clock::now() >= deadline)
            return SimJson();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

SimJson SimLan::Control(const std::string& device, const std::string& requestJson) const
{
    std::string output;
    std::string cmd = Quote(SourceDir() + "/sim/testnet") + " ctl --prefix " + m_prefix + " " +
                      Quote(device) + " " + Quote(requestJson);
    // A non-zero exit gives Null, so ["ok"] on the result is Null and Truthy is false.
    if (Run(cmd, output) != 0)
        return SimJson();
    return SimJson::Parse(LastJsonLine(output));
}

bool SimLan::SetFault(const std::string& device, const std::string& fault,
                      const std::string& valueJson) const
{
    std::string name;
    // Quotes and backslashes in the fault name become '_' so the name cannot end the JSON string
    // early; valueJson is inserted as given.
    for (char c : fault)
        name += (c == '"' || c == '\\') ? '_' : c;
    return Control(device, "{\"faults\": {\"" + name + "\": " + valueJson + "}}")["ok"].Truthy();
}

bool SimLan::ClearFaults(const std::string& device) const
{
    return Control(device, "{\"clear_faults\": true}")["ok"].Truthy();
}

bool SimLan::SetPort80(const std::string& device, const std::string& mode) const
{
    // The mode is wrapped in quotes to make it a JSON string value.
    return SetFault(device, "port80", "\"" + mode + "\"");
}

SimJson SimLan::State(const std::string& device) const
{
    // The empty request changes nothing; only the reply's "state" member is returned, Null when
    // the control call failed.
    return Control(device, "{}")["state"];
}

} // namespace hdktest
