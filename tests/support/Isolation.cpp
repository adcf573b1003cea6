// Network and mount namespace set-up for test processes.
#include "Isolation.h"

#include <sched.h>
#include <unistd.h>
#include <net/if.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <ifaddrs.h>

#include <cstring>
#include <string>

namespace hdktest {

static bool BringLoopbackUp()
{
    int fd = socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0)
        return false;
    ifreq req{};
    // Copying at most IFNAMSIZ-1 bytes into the zeroed request keeps the name NUL-terminated.
    std::strncpy(req.ifr_name, "lo", IFNAMSIZ - 1);
    // The flags are read first and then written back with UP and RUNNING added, which preserves
    // the interface's other flags.
    bool ok = ioctl(fd, SIOCGIFFLAGS, &req) == 0;
    if (ok) {
        req.ifr_flags |= IFF_UP | IFF_RUNNING;
        ok = ioctl(fd, SIOCSIFFLAGS, &req) == 0;
    }
    close(fd);
    return ok;
}

bool EnterPrivateNetwork()
{
    // A new network namespace starts with only lo, and lo is down, so nothing can connect until it
    // is brought up.
    if (unshare(CLONE_NEWNET) != 0)
        return false;
    return BringLoopbackUp();
}

bool EnterPrivateMounts()
{
    // Marking every mount under / private (recursively) stops mounts made here from propagating
    // back to the parent namespace.
    return unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

bool OnlyLoopback()
{
    // getifaddrs may list lo once per address family; only names are compared, so an empty list
    // also counts as only loopback.
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return false;
    bool only = true;
    for (ifaddrs* it = list; it; it = it->ifa_next)
        if (std::string(it->ifa_name) != "lo")
            only = false;
    freeifaddrs(list);
    return only;
}

} // namespace hdktest
