// Local folders walked by descriptor, one part at a time.
#include "xFerryLocalFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

xFerryLocalFolder::~xFerryLocalFolder()
{
    Close();
}

// Takes the descriptor and leaves other at -1, so only one of the two destructors closes it.
xFerryLocalFolder::xFerryLocalFolder(xFerryLocalFolder&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1))
{}

xFerryLocalFolder& xFerryLocalFolder::operator=(xFerryLocalFolder&& other) noexcept
{
    // Without the self check, Close would shut the descriptor and then take back the -1 it left.
    if (this != &other) {
        Close();
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

void xFerryLocalFolder::Close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

bool xFerryLocalFolder::Open(const std::string& path)
{
    Close();
    if (path.empty()) {
        // ENOENT is set by hand so that callers reading errno see a missing folder rather than a
        // stale value.
        errno = ENOENT;
        return false;
    }
    m_fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    return m_fd >= 0;
}

bool xFerryLocalFolder::OpenIn(const xFerryLocalFolder& parent, const std::string& name)
{
    // "." and ".." would climb instead of descend; a name with "/" would take several steps.
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos) {
        Close();
        errno = ENOENT;
        return false;
    }
    const int fd =
        ::openat(parent.Handle(), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    // errno is saved before Close, since close may change it, and callers such as Open in
    // xFerryLocalFile read it to tell ELOOP or ENOTDIR apart.
    const int error = errno;
    Close();
    m_fd = fd;
    errno = error;
    return m_fd >= 0;
}

bool xFerryLocalFolder::OpenParent(const std::string& path, size_t rootLength, std::string& name)
{
    Close();
    // Closed, Handle gives AT_FDCWD, so the *at calls take name as the whole path.
    if (rootLength == 0) {
        name = path;
        return true;
    }
    // The root must be followed by a slash; root "/a/b" (length 4) in "/a/b/c/d" has '/' at index
    // 4.
    if (rootLength >= path.size() || path[rootLength] != '/') {
        errno = ENOENT;
        return false;
    }
    if (!Open(path.substr(0, rootLength)))
        return false;
    size_t start = rootLength + 1;
    // For "/a/b/c/d" with rootLength 4: "/a/b" opens, start is 5, "c" opens below it, start
    // becomes 7, no slash remains and name is "d".
    for (size_t slash; (slash = path.find('/', start)) != std::string::npos; start = slash + 1) {
        xFerryLocalFolder below;
        if (!below.OpenIn(*this, path.substr(start, slash - start))) {
            const int error = errno;
            Close();
            errno = error;
            return false;
        }
        *this = std::move(below);
    }
    name = path.substr(start);
    // A path ending in a slash leaves an empty last part, refused here.
    if (name.empty() || name == "." || name == "..") {
        Close();
        errno = ENOENT;
        return false;
    }
    return true;
}

int xFerryLocalFolder::Handle() const
{
    return m_fd >= 0 ? m_fd : AT_FDCWD;
}

bool xFerryLocalFolder::StatEntry(const std::string& name, struct stat& st) const
{
    return ::fstatat(Handle(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

std::vector<std::string> xFerryLocalFolder::List() const
{
    std::vector<std::string> names;
    // The listing reads through a copy of the descriptor, which closedir closes.
    const int fd = m_fd >= 0 ? ::fcntl(m_fd, F_DUPFD_CLOEXEC, 0) : -1;
    if (fd < 0)
        return names;
    DIR* dir = ::fdopendir(fd);
    if (dir == nullptr) {
        ::close(fd);
        return names;
    }
    ::rewinddir(dir);
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    ::closedir(dir);
    // Sorted, so callers get the same order whatever order readdir returns.
    std::sort(names.begin(), names.end());
    return names;
}
