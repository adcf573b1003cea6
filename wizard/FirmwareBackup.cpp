// The backup of a firmware image in the install folder, copied on a thread of its own.
#include "FirmwareBackup.h"

#include <cerrno>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <wx/event.h>

#include "OwnFile.h"

namespace {

const size_t CHUNK = 1024 * 1024;

bool AllZero(const char* bytes, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        if (bytes[i] != 0)
            return false;
    return true;
}

} // namespace

FirmwareBackup::~FirmwareBackup()
{
    Stop();
}

void FirmwareBackup::Stop()
{
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
}

void FirmwareBackup::Start(const wxString& from, const wxString& to, wxEvtHandler* owner,
                           std::function<void(bool)> done)
{
    Stop();
    m_stop = false;
    const std::string source(from.fn_str()), target(to.fn_str());
    m_thread = std::thread([this, source, target, owner, done] {
        const bool copied = Copy(source, target, m_stop);
        if (!m_stop)
            owner->CallAfter([done, copied] { done(copied); });
    });
}

bool FirmwareBackup::Copy(const std::string& from, const std::string& to,
                          const std::atomic<bool>& stop)
{
    const int in = open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (in < 0)
        return false;
    struct stat st;
    if (fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(in);
        return false;
    }
    const int out = open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (out < 0) {
        close(in);
        return false;
    }
    std::vector<char> chunk(CHUNK);
    off_t at = 0;
    bool ok = true;
    while (ok && !stop) {
        const ssize_t n = read(in, chunk.data(), chunk.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        // Zeros are skipped over: the target keeps the image's holes.
        if (AllZero(chunk.data(), size_t(n)))
            ok = lseek(out, n, SEEK_CUR) >= 0;
        else
            ok = OwnFile::WriteAll(out, chunk.data(), size_t(n));
        at += n;
    }
    ok = ok && !stop && ftruncate(out, at) == 0;
    ok = close(out) == 0 && ok;
    close(in);
    if (!ok)
        unlink(to.c_str());
    return ok;
}
