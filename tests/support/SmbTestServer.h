// A real SMB server (Samba's smbd with a private configuration) on a test address of the
// test's own network namespace, and a D-Bus session of its own for the desktop's SMB
// client (GVfs is started by the bus when first asked).
//
// Shares: "public" (writable, holds hello.txt) and "photo" (read-only). Users: "root"
// with password "secret" and "daemon" with password "other" (both exist on every
// Debian system, so no account is made on the machine).
#pragma once

#include <string>

namespace hdktest {

class SmbTestServer
{
public:
    static constexpr const char* ADDRESS = "10.79.0.5";

    SmbTestServer();
    ~SmbTestServer();
    SmbTestServer(const SmbTestServer&) = delete;
    SmbTestServer& operator=(const SmbTestServer&) = delete;

    // Brings up the address, smbd and the session bus (whose address it puts into
    // DBUS_SESSION_BUS_ADDRESS); false with Error() when something is missing.
    bool Start();
    const std::string& Error() const { return m_error; }
    // The folder behind a share on disk.
    std::string ShareDir(const std::string& share) const { return m_dir + "/" + share; }
    const std::string& Dir() const { return m_dir; }

private:
    bool Fail(const std::string& why);

    std::string m_dir;
    std::string m_error;
    int m_smbd = -1;
    int m_bus = -1;
};

} // namespace hdktest
