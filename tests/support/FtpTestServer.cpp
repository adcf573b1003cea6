// Starting and stopping the test FTP server as a child process.
#include "FtpTestServer.h"
#include "ChildProcess.h"

#include <filesystem>

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace hdktest {

FtpTestServer::FtpTestServer(const std::string& root, std::vector<std::string> options)
    : m_root(root), m_options(std::move(options)), m_log(root + ".commands.log")
{}

FtpTestServer::~FtpTestServer()
{
    Kill();
}

// A running server is killed first, and the vsftpd config name is cleared so Kill will not search
// for vsftpd sessions that belong to a Python server.
bool FtpTestServer::Start(int port)
{
    Kill();
    m_vsftpdConfig.clear();
    int pipeFds[2];
    // The child's standard output is the write end of this pipe, which is how the parent learns
    // the port the server chose.
    if (pipe2(pipeFds, O_CLOEXEC) != 0)
        return false;
    std::vector<std::string> args = {"/usr/bin/python3",
                                     std::string(HDK_SOURCE_DIR) + "/tests/support/ftp_server.py",
                                     "--root",
                                     m_root,
                                     "--port",
                                     std::to_string(port),
                                     "--log",
                                     m_log};
    args.insert(args.end(), m_options.begin(), m_options.end());
    const int pid = SpawnChild(std::move(args), pipeFds[1], false);
    // The parent closes its copy of the write end, so a read returns end-of-file once the child
    // exits instead of blocking forever.
    close(pipeFds[1]);
    if (pid < 0) {
        close(pipeFds[0]);
        return false;
    }
    m_pid = pid;

    // The server prints "PORT <n>" once it listens.
    std::string line;
    char c;
    // Reads one byte at a time up to the first newline, at most 100 characters, so the parent
    // never consumes output past the first line.
    while (line.size() < 100 && read(pipeFds[0], &c, 1) == 1 && c != '\n')
        line += c;
    close(pipeFds[0]);
    if (line.rfind("PORT ", 0) != 0) {
        Kill();
        return false;
    }
    // For example, "PORT 40123" yields 40123; a port that does not parse as positive makes Start
    // return false while the process is still running.
    m_port = std::atoi(line.c_str() + 5);
    return m_port > 0;
}

bool FtpTestServer::StartVsftpd(int port, int rate)
{
    Kill();
    const passwd* ftp = getpwnam("ftp");
    // vsftpd needs this empty directory for its secure chroot; errors such as EEXIST are ignored.
    mkdir("/var/run/vsftpd", 0755);
    mkdir("/var/run/vsftpd/empty", 0755);
    mkdir((m_root + "/pub").c_str(), 0755);
    // pub belongs to the ftp user so that anonymous sessions, which run as that user, can upload
    // into it.
    if (!ftp || chown((m_root + "/pub").c_str(), ftp->pw_uid, ftp->pw_gid) != 0)
        return false;
    const std::string config = m_root + ".vsftpd.conf";
    m_vsftpdConfig = config;
    std::ofstream out(config, std::ios::trunc);
    out << "listen=YES\nlisten_address=127.0.0.1\nlisten_port=" << port << "\n"
        << "anonymous_enable=YES\nlocal_enable=NO\nwrite_enable=YES\nanon_upload_enable=YES\n"
        << "anon_mkdir_write_enable=YES\nanon_other_write_enable=YES\nno_anon_password=YES\n"
        << "anon_root=" << m_root << "\nanon_umask=022\nseccomp_sandbox=NO\nbackground=NO\n"
        << "xferlog_enable=NO\nanon_max_rate=" << rate << "\n";
    out.close();
    // Ends with this process even when a killed test cannot stop it; a process group of
    // its own, so Kill ends the server's session processes too.
    m_pid = SpawnChild({"/usr/bin/setpriv", "--pdeathsig", "KILL", "/usr/sbin/vsftpd", config});
    if (m_pid < 0)
        return false;
    // Because vsftpd reports no port, the parent polls the fixed port instead, for about two
    // seconds (100 tries, 20 ms apart).
    if (WaitUntilListening("127.0.0.1", port, 100)) {
        m_port = port;
        return true;
    }
    Kill();
    return false;
}

void FtpTestServer::Kill()
{
    if (m_pid <= 0)
        return;
    // The negative pid reaches the whole process group, which exists only when the child was
    // spawned with ownGroup; the second call covers the Python server, which shares the test's
    // group.
    kill(-m_pid, SIGKILL);
    kill(m_pid, SIGKILL);
    // vsftpd serves each login in a session of its own: end those of this server too,
    // found by their command line, which names this server's own configuration file.
    if (!m_vsftpdConfig.empty()) {
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
            const std::string name = entry.path().filename().string();
            // Only numeric entries under /proc are processes; entries such as "self" or "net" are
            // skipped.
            if (name.find_first_not_of("0123456789") != std::string::npos)
                continue;
            std::string cmdline = ReadFile(entry.path().string() + "/cmdline");
            // cmdline separates arguments with NUL bytes; turning them into spaces makes the
            // config path searchable as text.
            std::replace(cmdline.begin(), cmdline.end(), '\0', ' ');
            if (cmdline.find(m_vsftpdConfig) != std::string::npos)
                kill(std::stoi(name), SIGKILL);
        }
    }
    int status;
    // Reaps the child so it does not linger as a zombie; only the direct child is waited for.
    waitpid(m_pid, &status, 0);
    m_pid = -1;
}

// Reads the server's log as it currently stands; an absent log gives an empty list.
std::vector<std::string> FtpTestServer::Commands() const
{
    std::vector<std::string> lines;
    std::ifstream in(m_log);
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

std::string MakeTempDir(const std::string& tag)
{
    // mkdtemp replaces the six X characters; tag "ftp", for example, gives something like
    // /tmp/hdk-ftp-Ab12Cd. Failure returns an empty string.
    std::string pattern = "/tmp/hdk-" + tag + "-XXXXXX";
    char* made = mkdtemp(pattern.data());
    return made ? std::string(made) : std::string();
}

void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

bool FileExists(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

bool WriteSilentMp3(const std::string& path, const std::string& tagOptions)
{
    const std::string raw = path + ".raw";
    // 44100 zero bytes of 16-bit mono samples at 44.1 kHz are 22050 samples, which is half a
    // second of silence.
    WriteFile(raw, std::string(44100, '\0'));
    const std::string command = "lame --quiet -r -s 44.1 --bitwidth 16 --signed -m m " +
                                tagOptions + " '" + raw + "' '" + path + "'";
    const bool made = std::system(command.c_str()) == 0;
    // The raw input is removed whether or not lame succeeded.
    std::remove(raw.c_str());
    return made;
}

std::string PatternBytes(size_t size, unsigned seed)
{
    std::string bytes(size, '\0');
    // The seed is mixed into the starting state, so different seeds give different sequences of
    // the same length.
    unsigned x = seed * 2654435761u + 12345u;
    for (size_t i = 0; i < size; ++i) {
        x = x * 1103515245u + 12345u;
        // Each byte is bits 16 to 23 of the state after one step.
        bytes[i] = static_cast<char>(x >> 16);
    }
    return bytes;
}

void FtpTestSite::Open(const std::string& tag)
{
    m_dir = MakeTempDir(tag);
    // On failure ASSERT_FALSE returns from Open, so no paths are set and no server is created.
    ASSERT_FALSE(m_dir.empty());
    m_local = m_dir + "/local";
    m_root = m_dir + "/root";
    std::filesystem::create_directories(m_local);
    std::filesystem::create_directories(m_root + "/pub");
    m_server = std::make_unique<FtpTestServer>(m_root);
}

void FtpTestSite::Close()
{
    // The server is destroyed first, so its process is killed before the folder it serves is
    // removed.
    m_server.reset();
    if (!m_dir.empty())
        std::filesystem::remove_all(m_dir);
}

} // namespace hdktest
