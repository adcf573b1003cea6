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
    // Written as the program's own files are: a new file beside the target that replaces it
    // only when whole, so a link standing there is never followed and a copy that fails or
    // is stopped leaves the earlier backup as it was.
    OwnFile::Replacement out(to);
    std::vector<char> chunk(CHUNK);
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
        ok = AllZero(chunk.data(), size_t(n)) ? out.Skip(size_t(n))
                                               : out.Append(chunk.data(), size_t(n));
    }
    close(in);
    return ok && !stop && out.Commit() == 0;
}
