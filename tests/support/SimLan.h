// Test fixture: a simulated LAN of NAS devices with this test process as the PC.
//
// The constructor runs `sim/testnet up` for the current process (which must already be in
// its own network namespace: the test mains enter one at start), the destructor takes the
// LAN down again. Every device logs each request it received, parsed, as JSON lines.
#pragma once

#include "SimJson.h"

#include <string>
#include <vector>

namespace hdktest {

struct SimAdapter
{
    std::string name; // interface name inside this process's namespace
    std::string mac;  // "02:50:43:00:00:01"
    std::string ip;
    std::string mask;
};

struct SimPort
{
    std::string iface;
    std::string mac;
    std::string ip;
    std::string mask;
};

struct SimDevice
{
    std::string name; // the scenario's device name
    std::string model;
    std::string hostname;
    std::string mac; // first port's MAC, lower case with ':'
    std::string ip;  // first port's address
    std::string mask;
    std::string nasId;
    std::string key;     // Base64 DER public key as the device reports it
    std::string log;     // JSON-lines request log
    std::string ftpRoot; // folder behind the device's FTP server (shares and "sysdisk")
    std::string adminPassword;
    int headerVersion = 2;
    int status = 1;
    bool wireless = false;
    std::vector<SimPort> ports;
};

class SimLan
{
public:
    // scenario: a name under sim/scenarios (without ".json") or a path; adapters: 1 or 2.
    explicit SimLan(const std::string& scenario = "default", int adapters = 1);
    ~SimLan();
    SimLan(const SimLan&) = delete;
    SimLan& operator=(const SimLan&) = delete;

    bool IsUp() const { return m_up; }
    const std::string& Error() const { return m_error; }
    const std::string& Prefix() const { return m_prefix; }
    const SimJson& Description() const { return m_desc; }

    const std::vector<SimAdapter>& Adapters() const { return m_adapters; }
    const std::vector<SimDevice>& Devices() const { return m_devices; }
    const SimDevice* Find(const std::string& name) const; // nullptr when unknown

    std::string LogPath(const std::string& device) const;
    // Every entry of the device's log so far; with a kind ("Discover", "WIZ_Config",
    // "weblogin", "ftp_stored", ...) only those.
    std::vector<SimJson> Log(const std::string& device, const std::string& kind = "") const;
    // Waits up to `seconds` for the first entry of the kind; Null when none came.
    SimJson WaitFor(const std::string& device, const std::string& kind, double seconds = 5.0) const;

    // Control channel: sends one JSON request (see sim/README.md), returns the reply (Null on failure).
    SimJson Control(const std::string& device, const std::string& requestJson) const;
    // Shorthands. valueJson is JSON: "true", "2", "\"Other\"", "[\"bad_magic\"]", "null" removes.
    bool SetFault(const std::string& device, const std::string& fault,
                  const std::string& valueJson) const;
    bool ClearFaults(const std::string& device) const;
    bool SetPort80(const std::string& device,
                   const std::string& mode) const; // "open", "closed", "drop"
    // The device's current state (what it would report), as the simulator keeps it.
    SimJson State(const std::string& device) const;

    static std::string SourceDir();
    static std::string ScenarioPath(const std::string& scenario);

private:
    std::string m_prefix;
    bool m_up = false;
    std::string m_error;
    SimJson m_desc;
    std::vector<SimAdapter> m_adapters;
    std::vector<SimDevice> m_devices;
};

} // namespace hdktest
