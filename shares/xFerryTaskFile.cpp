// Saving and loading the task file of unfinished uploads.
#include "xFerryTaskFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <wx/base64.h>
#include <wx/fileconf.h>
#include <wx/mstream.h>

#include "MediaType.h"
#include "WireText.h"
#include "xFerryLocalFile.h"

// Converts the password to its wire bytes with ToWire and Base64-encodes them, so the value is
// plain ASCII in the task file; for example "ab" is stored as "YWI=". DecodeStoredPassword
// reverses this.
wxString EncodeStoredPassword(const wxString& password)
{
    const std::string bytes = ToWire(password);
    return wxBase64Encode(bytes.data(), bytes.size());
}

wxString DecodeStoredPassword(const wxString& stored)
{
    // An empty stored value gives an empty password without attempting a decode.
    if (stored.empty())
        return wxString();
    unsigned char buffer[1024] = {};
    // The buffer starts zeroed and the decode may fill at most one byte less than its size, so the
    // last byte always stays zero; strict mode reports any malformed input as wxCONV_FAILED, which
    // yields an empty password.
    const size_t n = wxBase64Decode(buffer, sizeof(buffer) - 1, stored, wxBase64DecodeMode_Strict);
    if (n == wxCONV_FAILED)
        return wxString();
    // strnlen stops at the first zero byte within the n decoded bytes, so the password ends at an
    // embedded NUL if there is one.
    return FromWire(reinterpret_cast<const char*>(buffer), strnlen(reinterpret_cast<const char*>(buffer), n));
}

// A value escaped as the toolkit's file configuration writes it: a leading blank or
// quote makes the value quoted; backslash, tab, CR and LF are written as escapes.
static void AppendValue(std::string& out, const wxString& value)
{
    const std::string bytes = ToWire(value);
    // An empty value appends nothing, so the line reads just "key=".
    if (bytes.empty())
        return;
    // Besides blank and quote, a leading tab, CR, LF, vertical tab or form feed also makes the
    // value quoted; for example " x" is written as "\" x\"".
    const bool quote = bytes[0] == ' ' || bytes[0] == '\t' || bytes[0] == '"' ||
                       bytes[0] == '\n' || bytes[0] == '\r' || bytes[0] == '\v' || bytes[0] == '\f';
    if (quote)
        out += '"';
    for (char c : bytes) {
        switch (c) {
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\\': out += "\\\\"; break;
        // A quote is escaped only inside a quoted value; since only a leading quote starts
        // quoting, ab"c stays ab"c while "ab becomes "\"ab".
        case '"':
            if (quote)
                out += "\\\"";
            else
                out += '"';
            break;
        default: out += c;
        }
    }
    if (quote)
        out += '"';
}

static void AppendKey(std::string& out, const char* key, const wxString& value)
{
    out += key;
    out += '=';
    AppendValue(out, value);
    out += '\n';
}

static void AppendKey(std::string& out, const char* key, long long value)
{
    out += key;
    out += '=';
    // Integers are written in decimal and never quoted.
    out += std::to_string(value);
    out += '\n';
}

void xFerryTaskFile::TaskWriter::Add(const xFerryFTPJob& job)
{
    // The key lines are built only once per job and cached in m_taskText, so later saves reuse
    // them; fields changed after the first Add do not reach the file.
    if (job.m_taskText.empty()) {
        std::string& keys = job.m_taskText;
        AppendKey(keys, "FileName", job.m_localFile.GetFullPath());
        AppendKey(keys, "Account", job.m_account);
        AppendKey(keys, "Password", EncodeStoredPassword(job.m_password));
        AppendKey(keys, "Destination", job.m_destination);
        AppendKey(keys, "IP", job.m_ip);
        AppendKey(keys, "Port", job.m_port);
        if (job.m_started) {
            // What makes a resume safe after a restart: this program's own transfer of
            // this destination had begun, from the local file as it was then.
            AppendKey(keys, "Started", 1);
            AppendKey(keys, "StartedSize", static_cast<long long>(job.m_startedSize));
            AppendKey(keys, "StartedTime", static_cast<long long>(job.m_startedTime));
        }
    }
    // Sections are numbered from m_count in the order Add is called: Task-0, Task-1 and so on,
    // which is how Load looks them up.
    m_out += "[Task-";
    m_out += std::to_string(m_count++);
    m_out += "]\n";
    m_out += job.m_taskText;
}

void xFerryTaskFile::TaskWriter::Finish()
{
    // Finish must come after the last Add; three Adds give Task-0 to Task-2 followed by
    // Task_Num=3.
    m_out += "[Info]\n";
    AppendKey(m_out, "Task_Num", m_count);
}

xFerryTaskFile::xFerryTaskFile(const wxString& path) : m_path(path)
{
}

// Loops until every byte is written, retrying after EINTR and advancing past partial writes; a
// zero-byte write or any other error returns false.
static bool WriteAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool xFerryTaskFile::Write(const std::string& text, bool sync)
{
    const std::string path = ToWire(m_path);
    const std::string temp = path + ".new";
    // The text goes to a sibling ".new" file that is renamed over the task file, so the old file
    // stays intact unless the whole write succeeds.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    // fchmod is needed because open's mode applies only when the file is created and is reduced by
    // the umask.
    bool ok = ::fchmod(fd, 0600) == 0 && WriteAll(fd, text.data(), text.size());
    if (ok && sync)
        ok = ::fdatasync(fd) == 0;
    // close is called even when an earlier step failed, so the descriptor is always released; a
    // close error also counts as failure.
    ok = ::close(fd) == 0 && ok;
    if (!ok || ::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

std::vector<std::unique_ptr<xFerryFTPJob>> xFerryTaskFile::Load() const
{
    std::vector<std::unique_ptr<xFerryFTPJob>> jobs;
    std::string bytes;
    {
        const std::string path = ToWire(m_path);
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        // A missing or unreadable task file gives an empty list.
        if (fd < 0)
            return jobs;
        char block[65536];
        ssize_t n;
        while ((n = ::read(fd, block, sizeof(block))) > 0)
            bytes.append(block, static_cast<size_t>(n));
        ::close(fd);
    }
    // Parsed by the toolkit's own reader from memory, so nothing is ever written back.
    wxMemoryInputStream in(bytes.data(), bytes.size());
    wxFileConfig config(in, wxConvUTF8);
    const long count = config.Read("/Info/Task_num", 0L);
    for (long i = 0; i < count; ++i) {
        const wxString group = wxString::Format("/Task-%ld/", i);
        // A numbered group that is absent is skipped, so a gap does not end the loop early.
        if (!config.HasGroup(group.BeforeLast('/')))
            continue;
        auto job = std::make_unique<xFerryFTPJob>();
        job->m_localFile = wxFileName(config.Read(group + "FileName", wxString()));
        std::int64_t modTime = 0;
        // The size is taken from the local file as it is now; if Stat fails, the total is 0.
        if (!xFerryLocalFile::Stat(job->m_localFile, job->m_total, modTime))
            job->m_total = 0;
        job->m_account = config.Read(group + "Account", wxString());
        job->m_password = DecodeStoredPassword(config.Read(group + "Password", wxString()));
        job->m_ip = config.Read(group + "IP", wxString());
        job->m_port = static_cast<int>(config.Read(group + "Port", 21L));
        job->m_destination = config.Read(group + "Destination", wxString());
        job->m_mediaType = GetMediaType(job->m_localFile);
        // Every loaded job is queued, whatever state it had when it was saved.
        job->m_state = JOB_QUEUED;
        if (config.Read(group + "Started", 0L) == 1) {
            wxString size = config.Read(group + "StartedSize", wxString());
            wxString time = config.Read(group + "StartedTime", wxString());
            unsigned long long s = 0;
            long long t = 0;
            // The job counts as started only if both StartedSize and StartedTime parse as numbers;
            // otherwise it loads as not started.
            if (size.ToULongLong(&s) && time.ToLongLong(&t)) {
                job->m_started = true;
                job->m_startedSize = s;
                job->m_startedTime = t;
            }
        }
        jobs.push_back(std::move(job));
    }
    return jobs;
}
