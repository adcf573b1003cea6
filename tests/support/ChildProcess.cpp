// Child processes for the test servers: spawned in a process group of their own.
#include "ChildProcess.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <unistd.h>

extern char** environ;

namespace hdktest {

// The argv entries point into the strings of args, which is taken by value and so stays alive
// until posix_spawn has copied them.
int SpawnChild(std::vector<std::string> args, int outFd, bool ownGroup)
{
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    // posix_spawn needs the argument list to end with a null pointer.
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (outFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, outFd, 1);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    if (ownGroup) {
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
        // Group 0 makes the child's own pid its group id, so kill(-pid) later reaches the child
        // and everything it forks.
        posix_spawnattr_setpgroup(&attributes, 0);
    }
    pid_t pid = -1;
    // posix_spawn does not search PATH, so argv[0] must be a full path; the child gets this
    // process's environment through environ.
    const int rc = posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    // rc is an error number rather than errno; any nonzero value is reported as -1.
    return rc == 0 ? pid : -1;
}

bool Listens(const std::string& address, int port)
{
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    peer.sin_port = htons(static_cast<uint16_t>(port));
    inet_pton(AF_INET, address.c_str(), &peer.sin_addr);
    const bool ok = connect(fd, reinterpret_cast<sockaddr*>(&peer), sizeof peer) == 0;
    close(fd);
    return ok;
}

// With 20 ms between tries, 100 tries wait about two seconds before giving up.
bool WaitUntilListening(const std::string& address, int port, int tries)
{
    for (int i = 0; i < tries; ++i) {
        if (Listens(address, port))
            return true;
        usleep(20000);
    }
    return false;
}

} // namespace hdktest
