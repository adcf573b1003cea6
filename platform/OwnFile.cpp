// Reading, writing and setting aside the program's own small files (settings, tables, lists).
#include "OwnFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const mode_t OWNER_ONLY = S_IRUSR | S_IWUSR;
// In the name of every temporary file of ours, and in no name a user gives.
const std::string TEMPORARY_MARKER = ".hdk-temp-";

const char* KindOf(const struct stat& st)
{
    if (S_ISLNK(st.st_mode))
        return "is a symbolic link";
    if (S_ISDIR(st.st_mode))
        return "is a folder";
    if (S_ISFIFO(st.st_mode))
        return "is a FIFO";
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))
        return "is a device";
    if (S_ISSOCK(st.st_mode))
        return "is a socket";
    if (S_ISREG(st.st_mode))
        return "cannot be read";
    return "is not a regular file";
}

// Tries base, base-1, base-2, ... while take(name) fails because the name is taken;
// returns the name taken, empty when none could be.
template <typename Take> std::string FirstFreeName(const std::string& base, Take take)
{
    for (int n = 0; n < 100; ++n) {
        const std::string name = n == 0 ? base : base + "-" + std::to_string(n);
        if (take(name))
            return name;
        if (errno != EEXIST)
            break;
    }
    return std::string();
}

// The characters of mkstemp's names, whatever the locale says.
bool IsLetterOrDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

} // namespace

bool OwnFile::WriteAll(int fd, const char* bytes, size_t count)
{
    while (count > 0) {
        const ssize_t n = write(fd, bytes, count);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes += n;
        count -= static_cast<size_t>(n);
    }
    return true;
}

std::string OwnFile::Describe(const std::string& path)
{
    struct stat st;
    if (lstat(path.c_str(), &st) != 0)
        return errno == ENOENT ? "is missing" : "cannot be opened";
    return KindOf(st);
}

OwnFile::ReadResult OwnFile::Read(const std::string& path, size_t maxSize, std::string& bytes,
                                  std::string& fault, bool makePrivate)
{
    bytes.clear();
    fault.clear();
    // Non-blocking, so a FIFO in its place cannot hold the open; no link is followed.
    const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        if (errno == ENOENT)
            return READ_MISSING;
        fault = errno == ELOOP ? "is a symbolic link" : Describe(path);
        return READ_REFUSED;
    }
    struct stat st;
    if (fstat(fd, &st) != 0)
        fault = "cannot be read";
    else if (!S_ISREG(st.st_mode))
        fault = KindOf(st);
    else if (static_cast<unsigned long long>(st.st_size) > maxSize)
        fault = "is too large";
    if (fault.empty() && makePrivate && (st.st_mode & 07777) != OWNER_ONLY)
        fchmod(fd, OWNER_ONLY); // best effort: reading does not depend on it

    // Read no further than the bound, whatever the file grows to meanwhile.
    while (fault.empty()) {
        const size_t room = std::min<size_t>(maxSize + 1 - bytes.size(), 64 * 1024);
        const size_t had = bytes.size();
        bytes.resize(had + room);
        const ssize_t n = read(fd, &bytes[had], room);
        bytes.resize(had + (n > 0 ? static_cast<size_t>(n) : 0));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            fault = "cannot be read";
        else if (bytes.size() > maxSize)
            fault = "is too large";
        if (n <= 0)
            break;
    }
    close(fd);
    if (fault.empty())
        return READ_OK;
    bytes.clear();
    return READ_REFUSED;
}

std::string OwnFile::SetAside(const std::string& path, const std::string& base)
{
    const std::string aside = FirstFreeName(base, [&](const std::string& name) {
        return renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, name.c_str(), RENAME_NOREPLACE) == 0;
    });
    // Only a regular file is opened (no device, no link) and made private; best effort.
    struct stat st;
    if (!aside.empty() && lstat(aside.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        const int fd =
            open(aside.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (fd >= 0) {
            if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid())
                fchmod(fd, OWNER_ONLY);
            close(fd);
        }
    }
    return aside;
}

std::string OwnFile::WriteAside(const std::string& base, const std::string& bytes)
{
    return FirstFreeName(base, [&](const std::string& name) {
        const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                            OWNER_ONLY);
        if (fd < 0)
            return false;
        const bool written = WriteAll(fd, bytes.data(), bytes.size());
        if (close(fd) == 0 && written)
            return true;
        unlink(name.c_str());
        errno = EIO; // no other name is tried
        return false;
    });
}

std::string OwnFile::TemporaryPattern(const std::string& path)
{
    return path + TEMPORARY_MARKER + "XXXXXX";
}

OwnFile::Replacement::Replacement(const std::string& path)
    : m_path(path), m_temp(TemporaryPattern(path))
{
    // A new name each time, created for us alone: nothing planted beside the file is opened.
    m_fd = mkostemp(&m_temp[0], O_CLOEXEC);
    if (m_fd < 0 || fchmod(m_fd, OWNER_ONLY) != 0)
        m_error = errno;
}

OwnFile::Replacement::~Replacement()
{
    if (m_fd >= 0) {
        close(m_fd);
        unlink(m_temp.c_str());
    }
}

bool OwnFile::Replacement::Append(const char* bytes, size_t count)
{
    if (m_error == 0 && !WriteAll(m_fd, bytes, count))
        m_error = errno != 0 ? errno : EIO;
    m_size += static_cast<off_t>(count);
    return m_error == 0;
}

bool OwnFile::Replacement::Skip(size_t count)
{
    if (m_error == 0 && lseek(m_fd, static_cast<off_t>(count), SEEK_CUR) < 0)
        m_error = errno;
    m_size += static_cast<off_t>(count);
    return m_error == 0;
}

int OwnFile::Replacement::Commit()
{
    if (m_fd < 0)
        return m_error;
    // A hole at the end takes its size only from the truncation. The data is on the disk
    // before the rename, or a power loss could leave the new name on an empty file.
    if (m_error == 0 && (ftruncate(m_fd, m_size) != 0 || fdatasync(m_fd) != 0))
        m_error = errno;
    if (close(m_fd) != 0 && m_error == 0)
        m_error = errno;
    m_fd = -1;
    if (m_error == 0 && rename(m_temp.c_str(), m_path.c_str()) != 0)
        m_error = errno;
    if (m_error != 0) {
        unlink(m_temp.c_str());
        return m_error;
    }
    // The rename itself lasts only once the folder is on the disk: until then the save is
    // not done. A file system that cannot flush a folder (EINVAL) has nothing more to do.
    const size_t slash = m_path.rfind('/');
    const std::string folder = slash == std::string::npos ? "."
                               : slash == 0               ? "/"
                                                          : m_path.substr(0, slash);
    const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return errno;
    const int flushed = fsync(dir) == 0 || errno == EINVAL ? 0 : errno;
    close(dir);
    return flushed;
}

int OwnFile::Write(const std::string& path, const std::string& text)
{
    Replacement file(path);
    file.Append(text);
    return file.Commit();
}

void OwnFile::RemoveTemporaries(const std::string& folder, const std::string& suffix,
                                int minAgeSeconds)
{
    const std::string& marker = TEMPORARY_MARKER;
    const size_t tail = marker.size() + 6 + suffix.size();
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr)
        return;
    const time_t now = time(nullptr);
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        // A name, our marker, mkstemp's six letters and digits, the suffix: nothing more or
        // less. A name the user gave never holds the marker.
        if (name.size() <= tail || name.compare(name.size() - tail, marker.size(), marker) != 0 ||
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0 ||
            !std::all_of(name.end() - suffix.size() - 6, name.end() - suffix.size(),
                         IsLetterOrDigit))
            continue;
        struct stat st;
        if (fstatat(dirfd(dir), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(st.st_mode) && st.st_uid == geteuid() && now - st.st_mtime >= minAgeSeconds)
            unlinkat(dirfd(dir), name.c_str(), 0);
    }
    closedir(dir);
}
