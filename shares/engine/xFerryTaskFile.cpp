// Saving and loading the task file of unfinished uploads.
#include "xFerryTaskFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>

#include "MediaType.h"
#include "StoredPassword.h"
#include "WireText.h"
#include "xFerryLocalFile.h"

// A value escaped as the toolkit's file configuration writes it: a leading blank or
// quote makes the value quoted; backslash, tab, CR and LF are written as escapes.
static void AppendValue(std::string& out, const wxString& value)
{
    // The value is written as its wire bytes. An empty value adds nothing, leaving "Key=" with no
    // text, which Load reads back as empty.
    const std::string bytes = ToWire(value);
    if (bytes.empty())
        return;
    // Only the first byte decides quoting. For example, a"b is written bare, while "ab is written
    // as "\"ab" and loads back as "ab, because UnescapeValue drops only an opening quote and its
    // closing one.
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

// Number keys and the task count are written as plain decimal digits with no escaping.
static void AppendKey(std::string& out, const char* key, long long value)
{
    out += key;
    out += '=';
    out += std::to_string(value);
    out += '\n';
}

void xFerryTaskFile::TaskWriter::Add(const xFerryFTPJob& job)
{
    // A job's keys are built on its first Add and kept in m_taskText, so later saves reuse that
    // text while it is non-empty. Only the keys built here are saved.
    if (job.m_taskText.empty()) {
        std::string& keys = job.m_taskText;
        AppendKey(keys, "FileName", job.m_localFile.GetFullPath());
        AppendKey(keys, "Account", job.m_account);
        AppendKey(keys, "Password", EncodeStoredPassword(job.m_password));
        AppendKey(keys, "Destination", job.m_destination);
        AppendKey(keys, "IP", job.m_ip);
        AppendKey(keys, "Port", job.m_port);
        // The three Started keys are written only for a started job; Load zeroes the size and time
        // of a job without them.
        if (job.m_started) {
            // What makes a resume safe after a restart: this program's own transfer of
            // this destination had begun, from the local file as it was then.
            AppendKey(keys, "Started", 1);
            AppendKey(keys, "StartedSize", static_cast<long long>(job.m_startedSize));
            AppendKey(keys, "StartedTime", static_cast<long long>(job.m_startedTime));
        }
    }
    // Groups are numbered by the writer's own count (0, 1, 2, ...) and not by job id, so the count
    // Finish writes covers every group added.
    m_out += "[Task-";
    m_out += std::to_string(m_count++);
    m_out += "]\n";
    m_out += job.m_taskText;
}

void xFerryTaskFile::TaskWriter::Finish()
{
    // [Info] follows the tasks and holds the number added. Load keeps only groups numbered below
    // it.
    m_out += "[Info]\n";
    AppendKey(m_out, "Task_Num", m_count);
}

xFerryTaskFile::xFerryTaskFile(const wxString& path) : m_path(path)
{
}

static bool WriteAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        // A write interrupted by a signal is retried.
        if (n < 0 && errno == EINTR)
            continue;
        // A write that makes no progress counts as a failure, so the loop cannot spin forever.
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
    // The text goes to a side file that is renamed over the task file only once it is complete, so
    // the task file stays whole, either old or new.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    // fchmod is needed because the mode given to open applies only when the file is newly created,
    // and only after the umask; a leftover .new file would otherwise keep its old mode.
    bool ok = ::fchmod(fd, 0600) == 0 && WriteAll(fd, text.data(), text.size());
    if (ok && sync)
        ok = ::fdatasync(fd) == 0;
    // The result of close counts, and close runs even after a failed write so the descriptor is
    // never left open.
    ok = ::close(fd) == 0 && ok;
    // On any failure the side file is removed and the old task file is left unchanged.
    if (!ok || ::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    if (sync) {
        // The rename itself lasts only once the folder is on the disk.
        const size_t slash = path.rfind('/');
        // For example, "a/b/tasks" gives "a/b", "tasks" gives ".", and "/tasks" gives "/".
        const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
        const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        // A failure to open or sync the folder is not reported, since the file itself was already
        // written and renamed.
        if (dir >= 0) {
            ::fsync(dir);
            ::close(dir);
        }
    }
    return true;
}

// A value as the toolkit's file configuration reads it back: an opening quote is
// dropped with its closing one, and the escapes \n \r \t \\ \" are undone.
static std::string UnescapeValue(const std::string& text)
{
    std::string out;
    size_t i = 0, end = text.size();
    const bool quoted = !text.empty() && text[0] == '"';
    if (quoted) {
        i = 1;
        // For example, "x\"y" loads as x"y. A quoted value with no closing quote loses only its
        // opening one.
        if (end > 1 && text[end - 1] == '"')
            --end;
    }
    for (; i < end; ++i) {
        // A backslash at the very end of the value is kept as it is.
        if (text[i] != '\\' || i + 1 >= end) {
            out += text[i];
            continue;
        }
        switch (text[++i]) {
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case '\\': out += '\\'; break;
        case '"': out += '"'; break;
        // An unknown escape drops both the backslash and the character after it.
        default: break;
        }
    }
    return out;
}

static std::string Lower(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// Fills one field of a job from a key of its "[Task-n]" group (names without regard to case).
static void ReadTaskKey(xFerryFTPJob& job, const std::string& key, const std::string& value)
{
    const wxString text = FromWire(value);
    // The keys arrive lowercased from Load. Keys not listed here are ignored.
    if (key == "filename") {
        job.m_localFile = wxFileName(text);
    } else if (key == "account") {
        job.m_account = text;
    } else if (key == "password") {
        job.m_password = DecodeStoredPassword(text);
    } else if (key == "destination") {
        job.m_destination = text;
    } else if (key == "ip") {
        job.m_ip = text;
    } else if (key == "port") {
        long port = 21;
        // A port that does not parse leaves the job's m_port as it was.
        if (text.ToLong(&port))
            job.m_port = static_cast<int>(port);
    } else if (key == "started") {
        // Only the exact text "1" marks a job as started.
        job.m_started = text == "1";
    } else if (key == "startedsize") {
        unsigned long long size = 0;
        if (text.ToULongLong(&size))
            job.m_startedSize = size;
    } else if (key == "startedtime") {
        long long time = 0;
        if (text.ToLongLong(&time))
            job.m_startedTime = time;
    }
}

std::vector<std::unique_ptr<xFerryFTPJob>> xFerryTaskFile::Load() const
{
    std::vector<std::unique_ptr<xFerryFTPJob>> jobs;
    std::string bytes;
    {
        const std::string path = ToWire(m_path);
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        // A missing or unreadable task file gives an empty list, not an error.
        if (fd < 0)
            return jobs;
        char block[65536];
        ssize_t n;
        // A read error ends reading, and whatever was read up to that point is parsed.
        while ((n = ::read(fd, block, sizeof(block))) > 0)
            bytes.append(block, static_cast<size_t>(n));
        ::close(fd);
    }

    // The toolkit's configuration text, read line by line straight into job records, so
    // a long list costs no more than its jobs while it is read.
    std::map<long, std::unique_ptr<xFerryFTPJob>> tasks;
    // current is null outside a valid [Task-n] group, so the keys found there are dropped.
    xFerryFTPJob* current = nullptr;
    bool inInfo = false;
    long count = 0;
    size_t pos = 0;
    while (pos < bytes.size()) {
        size_t eol = bytes.find('\n', pos);
        if (eol == std::string::npos)
            eol = bytes.size();
        std::string line = bytes.substr(pos, eol - pos);
        pos = eol + 1;
        // CRLF line ends are read the same as LF.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const size_t first = line.find_first_not_of(" \t");
        // Blank lines and lines starting with ';' or '#' after leading blanks are skipped.
        if (first == std::string::npos || line[first] == ';' || line[first] == '#')
            continue;
        line.erase(0, first);
        if (line[0] == '[') {
            const size_t close = line.find(']');
            // A group line with no ']' takes the rest of the line as the group's name.
            std::string group = Lower(line.substr(1, close == std::string::npos ? std::string::npos : close - 1));
            group.erase(std::remove(group.begin(), group.end(), '\\'), group.end());
            inInfo = group == "info";
            current = nullptr;
            char* end = nullptr;
            if (group.rfind("task-", 0) == 0 && group.size() > 5) {
                const long n = std::strtol(group.c_str() + 5, &end, 10);
                // For example, "task-7" gives group 7, while "task-7x" or "task--1" is rejected
                // and the keys that follow go to no job.
                if (end && *end == '\0' && n >= 0) {
                    // A repeated group number fills the same job, and a later key overwrites an
                    // earlier one.
                    auto& slot = tasks[n];
                    if (!slot)
                        slot = std::make_unique<xFerryFTPJob>();
                    current = slot.get();
                }
            }
            continue;
        }
        size_t equals = std::string::npos;
        // A backslash skips the next character, so an escaped '=' belongs to the key rather than
        // ending it.
        for (size_t i = 0; i < line.size(); ++i) {
            if (line[i] == '\\')
                ++i;
            else if (line[i] == '=') {
                equals = i;
                break;
            }
        }
        if (equals == std::string::npos)
            continue;
        std::string key = line.substr(0, equals);
        // Trailing blanks are trimmed from the key, and a key of blanks only becomes empty.
        key.erase(key.find_last_not_of(" \t") + 1);
        key.erase(std::remove(key.begin(), key.end(), '\\'), key.end());
        key = Lower(key);
        const size_t valueStart = line.find_first_not_of(" \t", equals + 1);
        const std::string value = UnescapeValue(valueStart == std::string::npos ? std::string() : line.substr(valueStart));
        // Outside task groups only Task_Num in [Info] is read. Without it the count stays 0, and
        // no job is loaded.
        if (current)
            ReadTaskKey(*current, key, value);
        else if (inInfo && key == "task_num")
            count = std::strtol(value.c_str(), nullptr, 10);
    }

    // The groups in number order, those below the count only: a count that is huge or
    // counts groups that are missing costs nothing.
    for (auto& task : tasks) {
        // For example, with Task_Num 2 and groups 0, 1 and 5, only groups 0 and 1 become jobs.
        if (task.first >= count)
            break;
        std::unique_ptr<xFerryFTPJob> job = std::move(task.second);
        std::int64_t modTime = 0;
        // A local file that cannot be examined gives the job a total of 0 instead of failing the
        // load.
        if (!xFerryLocalFile::Stat(job->m_localFile, job->m_total, modTime))
            job->m_total = 0;
        job->m_mediaType = GetMediaType(job->m_localFile);
        // Every loaded job starts as queued, whatever state it had when it was saved.
        job->m_state = JOB_QUEUED;
        if (!job->m_started) {
            job->m_startedSize = 0;
            job->m_startedTime = 0;
        }
        jobs.push_back(std::move(job));
    }
    return jobs;
}
