// Starting smbd and a session bus for a test, and ending them with it.
#include "SmbTestServer.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "ChildProcess.h"
#include "FtpTestServer.h"

namespace hdktest {

namespace {

// A program that ends with this process, even when a killed test cannot stop it, and takes
// every process it starts along: it is the first process of a PID namespace of its own, whose
// end ends the daemons that leave its process group (smbd's samba-dcerpcd and its workers),
// so none of them outlives its test or answers a later one.
int SpawnOwned(std::vector<std::string> args, int outFd = -1)
{
    args.insert(args.begin(), {"/usr/bin/setpriv", "--pdeathsig", "KILL", "/usr/bin/unshare",
                               "--pid", "--kill-child", "--"});
    return SpawnChild(std::move(args), outFd);
}

bool Run(const std::string& command)
{
    return std::system(command.c_str()) == 0;
}

void Stop(int& pid)
{
    if (pid <= 0)
        return;
    kill(-pid, SIGTERM);
    kill(pid, SIGTERM);
    int status;
    for (int i = 0; i < 100 && waitpid(pid, &status, WNOHANG) == 0; ++i)
        usleep(20000);
    kill(-pid, SIGKILL);
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    pid = -1;
}

} // namespace

SmbTestServer::SmbTestServer() : m_dir(MakeTempDir("smb")) {}

SmbTestServer::~SmbTestServer()
{
    Stop(m_bus);
    Stop(m_smbd);
    Run("ip link del hdksmb0 2>/dev/null");
    std::error_code ec;
    std::filesystem::remove_all(m_dir, ec);
}

bool SmbTestServer::Fail(const std::string& why)
{
    m_error = why;
    return false;
}

bool SmbTestServer::Start()
{
    for (const char* program :
         {"/usr/sbin/smbd", "/usr/bin/smbpasswd", "/usr/bin/dbus-daemon", "/usr/libexec/gvfsd-smb"})
        if (access(program, X_OK) != 0)
            return Fail(std::string(program) + " is missing (scripts/deps installs it)");
    if (!Run(std::string("ip link add hdksmb0 type veth peer name hdksmb1 && ip addr add ") +
             ADDRESS + "/24 dev hdksmb0 && ip link set hdksmb0 up && ip link set hdksmb1 up"))
        return Fail("cannot make the test address");

    for (const char* sub :
         {"state", "lock", "cache", "private", "run", "public", "photo", "home", "runtime"})
        mkdir((m_dir + "/" + sub).c_str(), 0755);
    // The second account reaches the shares only through a folder it may enter.
    chmod(m_dir.c_str(), 0755);
    chmod((m_dir + "/public").c_str(), 01777);
    chmod((m_dir + "/runtime").c_str(), 0700);
    WriteFile(m_dir + "/public/hello.txt", "hello from the share\n");
    WriteFile(m_dir + "/photo/picture.txt", "a picture\n");
    const std::string config = m_dir + "/smb.conf";
    std::ofstream out(config);
    out << "[global]\n"
        << "interfaces = " << ADDRESS << "\nbind interfaces only = yes\nsmb ports = 445\n"
        << "disable netbios = yes\nserver role = standalone server\nmap to guest = never\n"
        << "state directory = " << m_dir << "/state\nlock directory = " << m_dir << "/lock\n"
        << "cache directory = " << m_dir << "/cache\nprivate dir = " << m_dir << "/private\n"
        << "pid directory = " << m_dir << "/run\nncalrpc dir = " << m_dir << "/run/ncalrpc\n"
        << "passdb backend = tdbsam:" << m_dir << "/private/passdb.tdb\n"
        << "log file = " << m_dir << "/smbd.log\nlogging = file\n"
        << "load printers = no\nprinting = bsd\nprintcap name = /dev/null\ndisable spoolss = yes\n"
        << "[public]\npath = " << m_dir << "/public\nread only = no\nguest ok = no\n"
        << "[photo]\npath = " << m_dir << "/photo\nread only = yes\nguest ok = no\n";
    out.close();
    for (const auto& [user, password] :
         {std::pair<std::string, std::string>{"root", "secret"}, {"daemon", "other"}})
        if (!Run("printf '" + password + "\\n" + password + "\\n' | smbpasswd -c " + config +
                 " -s -a " + user + " >/dev/null"))
            return Fail("smbpasswd refused " + user);
    m_smbd = SpawnOwned(
        {"/usr/sbin/smbd", "--foreground", "--no-process-group", "--configfile=" + config});
    if (!WaitUntilListening(ADDRESS, 445, 250))
        return Fail("smbd did not come up (see " + m_dir + "/smbd.log)");

    // The desktop's session for the SMB client: a bus of its own, a home and runtime
    // folder of its own, so nothing of the machine's user is read or written.
    setenv("HOME", (m_dir + "/home").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (m_dir + "/runtime").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (m_dir + "/home/.config").c_str(), 1);
    setenv("XDG_DATA_HOME", (m_dir + "/home/.local/share").c_str(), 1);
    setenv("XDG_CACHE_HOME", (m_dir + "/home/.cache").c_str(), 1);
    setenv("GIO_USE_VOLUME_MONITOR", "unix", 1);
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return Fail("pipe");
    m_bus = SpawnOwned({"/usr/bin/dbus-daemon", "--session", "--nofork", "--print-address=1",
                        "--address=unix:path=" + m_dir + "/runtime/bus"},
                       fds[1]);
    close(fds[1]);
    std::string address;
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n')
        address += c;
    close(fds[0]);
    if (m_bus < 0 || address.empty())
        return Fail("the session bus did not start");
    setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
    return true;
}

} // namespace hdktest
