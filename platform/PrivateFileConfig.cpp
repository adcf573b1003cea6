// A configuration file kept as a regular file of its own, readable by its owner only.
#include "PrivateFileConfig.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <wx/log.h>
#include <wx/mstream.h>

namespace {

const mode_t OWNER_ONLY = S_IRUSR | S_IWUSR;

// What stands at a path, for the log.
const char* KindOf(const struct stat& st)
{
    if (S_ISLNK(st.st_mode))
        return "a link";
    if (S_ISDIR(st.st_mode))
        return "a folder";
    if (S_ISFIFO(st.st_mode))
        return "a FIFO";
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))
        return "a device";
    if (S_ISSOCK(st.st_mode))
        return "a socket";
    if (S_ISREG(st.st_mode))
        return "a file that cannot be read";
    return "something other than a file";
}

std::string Native(const wxString& path)
{
    return std::string(path.fn_str());
}

bool WriteAll(int fd, const std::string& text)
{
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

} // namespace

PrivateFileConfig* PrivateFileConfig::Open(const wxString& path)
{
    const std::string bytes = ReadOwnFile(path);
    wxMemoryInputStream text(bytes.data(), bytes.size());
    return new PrivateFileConfig(path, text);
}

PrivateFileConfig::PrivateFileConfig(const wxString& path, wxInputStream& text)
    : wxFileConfig(text), m_path(path)
{
    // What Flush compares against: the text as this class writes it, so an unchanged
    // configuration is not written again.
    wxMemoryOutputStream out;
    Save(out);
    m_written.resize(out.GetLength());
    out.CopyTo(&m_written[0], m_written.size());
    struct stat st;
    if (lstat(Native(m_path).c_str(), &st) != 0)
        m_written.clear(); // no file yet: the first change creates it
}

PrivateFileConfig::~PrivateFileConfig()
{
    Flush();
}

std::string PrivateFileConfig::ReadOwnFile(const wxString& path)
{
    const std::string name = Native(path);
    // Non-blocking, so a FIFO in its place cannot hold the open; no link is followed.
    const int fd = open(name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    struct stat st;
    if (fd < 0) {
        if (errno != ENOENT && lstat(name.c_str(), &st) == 0)
            MoveAside(path, KindOf(st)); // a link (ELOOP) or what cannot be opened
        return std::string();
    }
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const char* what = KindOf(st);
        close(fd);
        MoveAside(path, what);
        return std::string();
    }
    // It holds passwords: readable by its owner only, also when an earlier version left it
    // readable by others. The mode is set on the file that was opened, never by name.
    if ((st.st_mode & 07777) != OWNER_ONLY && fchmod(fd, OWNER_ONLY) != 0)
        wxLogWarning("Cannot make %s readable by its owner only.", path);

    std::string bytes;
    char chunk[8192];
    for (;;) {
        const ssize_t n = read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        bytes.append(chunk, static_cast<size_t>(n));
    }
    close(fd);
    return bytes;
}

bool PrivateFileConfig::MoveAside(const wxString& path, const char* what)
{
    wxString aside = path + ".moved";
    struct stat st;
    for (int n = 1; lstat(Native(aside).c_str(), &st) == 0; ++n)
        aside = wxString::Format("%s.moved-%d", path, n);
    if (rename(Native(path).c_str(), Native(aside).c_str()) != 0) {
        wxLogError("In place of the configuration file %s is %s, which cannot be moved: %s.", path,
                   what, strerror(errno));
        return false;
    }
    wxLogWarning("In place of the configuration file %s was %s; it was moved to %s.", path, what,
                 aside);
    return true;
}

bool PrivateFileConfig::Flush(bool)
{
    wxMemoryOutputStream out;
    if (!Save(out))
        return false;
    std::string text(out.GetLength(), '\0');
    out.CopyTo(&text[0], text.size());

    struct stat st;
    const bool ownFile = lstat(Native(m_path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
    if (text == m_written && (ownFile || text.empty()))
        return true;
    if (!WriteOwnFile(text))
        return false;
    m_written = text;
    return true;
}

bool PrivateFileConfig::WriteOwnFile(const std::string& text)
{
    const std::string name = Native(m_path);
    struct stat st;
    if (lstat(name.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !MoveAside(m_path, KindOf(st)))
        return false;

    // A new file beside it, created for us alone, takes the configuration's place in one step.
    std::string temp = name + ".XXXXXX";
    const int fd = mkostemp(&temp[0], O_CLOEXEC);
    if (fd < 0) {
        wxLogError("Cannot write the configuration file %s: %s.", m_path, strerror(errno));
        return false;
    }
    const bool written = fchmod(fd, OWNER_ONLY) == 0 && WriteAll(fd, text) && fsync(fd) == 0;
    const int error = written ? 0 : errno;
    if (close(fd) != 0 || !written || rename(temp.c_str(), name.c_str()) != 0) {
        const int reason = error != 0 ? error : errno;
        unlink(temp.c_str());
        wxLogError("Cannot write the configuration file %s: %s.", m_path, strerror(reason));
        return false;
    }
    return true;
}
