// Local files for uploads, opened through POSIX with UTF-8 paths and 64-bit sizes.
#include "xFerryLocalFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "xFerryLocalFolder.h"

static std::int64_t ModTimeOf(const struct stat& st)
{
    return static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
}

static std::int64_t ChangeTimeOf(const struct stat& st)
{
    return static_cast<std::int64_t>(st.st_ctim.tv_sec) * 1000000000LL + st.st_ctim.tv_nsec;
}

xFerryLocalFile::~xFerryLocalFile()
{
    Close();
}

// A link, or anything else but a folder, where a folder or the file was planned.
static bool TookThePlace(int error)
{
    return error == ELOOP || error == ENOTDIR;
}

// The status of what lies at path, reached as Open reaches it: a link is described, not
// followed.
static bool StatPlaced(const std::string& path, size_t rootLength, struct stat& st)
{
    xFerryLocalFolder folder;
    std::string name;
    return !path.empty() && folder.OpenParent(path, rootLength, name) && folder.StatEntry(name, st);
}

xFerryLocalFile::OpenResult xFerryLocalFile::Open(const std::string& path, size_t rootLength)
{
    Close();
    if (path.empty())
        return UNREADABLE;
    m_path = path;
    m_rootLength = rootLength;
    xFerryLocalFolder folder;
    std::string name;
    if (!folder.OpenParent(path, rootLength, name))
        return TookThePlace(errno) ? NOT_A_FILE : UNREADABLE;
    // Not blocking: a FIFO put in the file's place must not hold the worker.
    m_fd = ::openat(folder.Handle(), name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
    if (m_fd < 0)
        return errno == ELOOP ? NOT_A_FILE : UNREADABLE;
    struct stat st;
    if (::fstat(m_fd, &st) != 0) {
        Close();
        return UNREADABLE;
    }
    if (!S_ISREG(st.st_mode)) {
        Close();
        return NOT_A_FILE;
    }
    m_size = static_cast<std::uint64_t>(st.st_size);
    m_modTime = ModTimeOf(st);
    m_changeTime = ChangeTimeOf(st);
    m_device = st.st_dev;
    m_inode = st.st_ino;
    // A file we may open but not read (a folder opened as file on some systems, a
    // broken mount) must fail now, before anything is sent.
    char probe;
    if (m_size > 0 && ::pread(m_fd, &probe, 1, 0) != 1) {
        Close();
        return UNREADABLE;
    }
    return OPENED;
}

bool xFerryLocalFile::SameContent() const
{
    struct stat st;
    return m_fd >= 0 && ::fstat(m_fd, &st) == 0 &&
           static_cast<std::uint64_t>(st.st_size) == m_size && ModTimeOf(st) == m_modTime &&
           ChangeTimeOf(st) == m_changeTime;
}

bool xFerryLocalFile::Unchanged() const
{
    struct stat st;
    return SameContent() && StatPlaced(m_path, m_rootLength, st) && st.st_dev == m_device &&
           st.st_ino == m_inode;
}

void xFerryLocalFile::Close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

long xFerryLocalFile::ReadAt(std::uint64_t pos, char* buffer, std::size_t count)
{
    if (m_fd < 0)
        return -1;
    for (;;) {
        const ssize_t n = ::pread(m_fd, buffer, count, static_cast<off_t>(pos));
        if (n < 0 && errno == EINTR)
            continue;
        return n < 0 ? -1 : static_cast<long>(n);
    }
}

bool xFerryLocalFile::Stat(const std::string& path, size_t rootLength, std::uint64_t& size,
                           std::int64_t& modTime)
{
    struct stat st;
    if (!StatPlaced(path, rootLength, st) || !S_ISREG(st.st_mode))
        return false;
    size = static_cast<std::uint64_t>(st.st_size);
    modTime = ModTimeOf(st);
    return true;
}
