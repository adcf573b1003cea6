// Saving and loading the task file of unfinished uploads.
#include "xFerryTaskFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cctype>
#include <ctime>
#include <map>

#include <wx/log.h>

#include "MediaType.h"
#include "OwnFile.h"
#include "StoredPassword.h"
#include "FileNameBytes.h"
#include "xFerryLocalFile.h"

// A value escaped as the toolkit's file configuration writes it: a leading blank or
// quote makes the value quoted; backslash, tab, CR and LF are written as escapes.
static void AppendValue(std::string& out, const std::string& bytes)
{
    if (bytes.empty())
        return;
    const bool quote = bytes[0] == ' ' || bytes[0] == '\t' || bytes[0] == '"' || bytes[0] == '\n' ||
                       bytes[0] == '\r' || bytes[0] == '\v' || bytes[0] == '\f';
    if (quote)
        out += '"';
    for (char c : bytes) {
        switch (c) {
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '"':
            if (quote)
                out += "\\\"";
            else
                out += '"';
            break;
        default:
            out += c;
        }
    }
    if (quote)
        out += '"';
}

static void AppendKey(std::string& out, const char* key, const std::string& bytes)
{
    out += key;
    out += '=';
    AppendValue(out, bytes);
    out += '\n';
}

static void AppendKey(std::string& out, const char* key, const wxString& value)
{
    AppendKey(out, key, NameToBytes(value));
}

static void AppendKey(std::string& out, const char* key, long long value)
{
    out += key;
    out += '=';
    out += std::to_string(value);
    out += '\n';
}

size_t xFerryTaskFile::s_maxSize = 256 * 1024 * 1024;

// The widest a job's group line and its progress keys can be.
static const size_t MAX_GROUP = sizeof("[Task-2147483647]\n") - 1;
static const size_t MAX_PROGRESS_KEYS = sizeof("Started=2\n") - 1 +
                                        sizeof("StartedSize=18446744073709551615\n") - 1 +
                                        sizeof("StartedTime=-9223372036854775808\n") - 1;
const size_t xFerryTaskFile::TaskWriter::MAX_FINISH =
    sizeof("[Info]\nTask_Num=2147483647\n") - 1;

void xFerryTaskFile::TaskWriter::AddLoginKeys(const std::shared_ptr<const xFerryLogin>& shared)
{
    if (shared == m_login)
        return;
    const xFerryLogin& login = *shared;
    m_login = shared;
    m_accountKeys.clear();
    AppendKey(m_accountKeys, "Account", login.account);
    AppendKey(m_accountKeys, "Password", EncodeStoredPassword(login.password));
    m_addressKeys.clear();
    AppendKey(m_addressKeys, "IP", login.ip);
    AppendKey(m_addressKeys, "Port", login.port);
}

void xFerryTaskFile::TaskWriter::AddFixedKeys(std::string& out, const xFerryFTPJob& job)
{
    AddLoginKeys(job.SharedLogin());
    AppendKey(out, "FileName", job.LocalBytes());
    // How much of FileName is the dropped folder, which the upload walks down from.
    if (job.RootLength() != 0) {
        out += OWN_MARK;
        AppendKey(out, "RootLength", static_cast<long long>(job.RootLength()));
    }
    out += m_accountKeys;
    AppendKey(out, "Destination", job.DestinationBytes());
    out += m_addressKeys;
}

void xFerryTaskFile::TaskWriter::Add(const xFerryFTPJob& job)
{
    m_out += "[Task-";
    m_out += std::to_string(m_count++);
    m_out += "]\n";
    AddFixedKeys(m_out, job);
    if (job.m_started) {
        // What makes a resume safe after a restart: this program's own transfer of
        // this destination had begun, from the local file as it was then.
        // 2: under the temporary name; a reader that knows only 1 sends the file anew.
        AppendKey(m_out, "Started", job.m_temporary ? 2 : 1);
        AppendKey(m_out, "StartedSize", static_cast<long long>(job.m_startedSize));
        AppendKey(m_out, "StartedTime", static_cast<long long>(job.m_startedTime));
    }
}

static const size_t MARK_LENGTH = sizeof(xFerryTaskFile::TaskWriter::OWN_MARK) - 1;

size_t xFerryTaskFile::TaskWriter::MaxSize(const xFerryFTPJob& job, bool* linesFit)
{
    m_scratch.clear();
    AddFixedKeys(m_scratch, job);
    if (linesFit) {
        // The group line and the progress keys are short; the names may not be. Its
        // removal may write them again, marked.
        *linesFit = true;
        for (size_t pos = 0; pos < m_scratch.size() && *linesFit;) {
            const size_t eol = m_scratch.find('\n', pos);
            *linesFit = eol - pos + MARK_LENGTH <= MAX_LINE;
            pos = eol + 1;
        }
    }
    return MAX_GROUP + m_scratch.size() + MAX_PROGRESS_KEYS;
}

// Every line of text, the mark before each.
static void AppendMarked(std::string& out, const std::string& text)
{
    for (size_t pos = 0; pos < text.size();) {
        const size_t eol = text.find('\n', pos);
        out += xFerryTaskFile::TaskWriter::OWN_MARK;
        out.append(text, pos, eol + 1 - pos);
        pos = eol + 1;
    }
}

void xFerryTaskFile::TaskWriter::Add(const xFerryLeftover& leftover)
{
    AddLoginKeys(leftover.login);
    std::string group = "[Removed-" + std::to_string(m_leftoverCount++) + "]\n";
    group += m_accountKeys;
    AppendKey(group, "Destination", leftover.destination);
    group += m_addressKeys;
    AppendMarked(m_out, group);
}

size_t xFerryTaskFile::TaskWriter::MaxSize(const xFerryLeftover& leftover)
{
    std::string text;
    TaskWriter(text).Add(leftover);
    return text.size() + MAX_GROUP;
}

void xFerryTaskFile::TaskWriter::Finish()
{
    m_out += "[Info]\n";
    AppendKey(m_out, "Task_Num", m_count);
}

xFerryTaskFile::xFerryTaskFile(const wxString& path) : m_path(path) {}

bool xFerryTaskFile::Write(const std::string& text)
{
    return OwnFile::Write(NameToBytes(m_path), text) == 0;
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
        if (end > 1 && text[end - 1] == '"')
            --end;
    }
    for (; i < end; ++i) {
        if (text[i] != '\\' || i + 1 >= end) {
            out += text[i];
            continue;
        }
        switch (text[++i]) {
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        case 't':
            out += '\t';
            break;
        case '\\':
            out += '\\';
            break;
        case '"':
            out += '"';
            break;
        default:
            break;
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

// A port as the task file holds it: decimal, 1 to 65535, or 0 for a job whose port was
// found unusable before (it fails when taken); -1 for anything else.
static int ParsePort(const std::string& text)
{
    if (text.empty() || text.size() > 5 ||
        text.find_first_not_of("0123456789") != std::string::npos)
        return -1;
    const long port = std::strtol(text.c_str(), nullptr, 10);
    return port <= 65535 ? static_cast<int>(port) : -1;
}

namespace {

// A task as it is read: the job, and its login's values as read (short bytes, kept in
// place) until the jobs share their logins.
struct ReadTask
{
    std::unique_ptr<xFerryFTPJob> job = std::make_unique<xFerryFTPJob>();
    std::string account, password, ip;
    int port = 21;
    size_t rootLength = 0;

    xFerryLogin Login() const
    {
        return xFerryLogin{NameFromBytes(ip), port, NameFromBytes(account),
                           DecodeStoredPassword(NameFromBytes(password))};
    }
    bool SameLogin(const ReadTask& other) const
    {
        return port == other.port && ip == other.ip && account == other.account &&
               password == other.password;
    }
};

// Fills one field of a task from a key of its "[Task-n]" group (names without regard to
// case). False when the key or its value is not understood.
bool ReadTaskKey(ReadTask& task, xFerryJobFolders& folders, const std::string& key,
                 const std::string& value)
{
    xFerryFTPJob& job = *task.job;
    // Values are kept as the bytes they are: a file name need not be UTF-8.
    if (key == "filename") {
        job.SetLocalBytes(value, &folders);
    } else if (key == "account") {
        task.account = value;
    } else if (key == "password") {
        task.password = value;
    } else if (key == "destination") {
        job.SetDestination(NameFromBytes(value), &folders);
    } else if (key == "ip") {
        task.ip = value;
    } else if (key == "port") {
        // A port out of range fails the job when it is taken, with a state that says so;
        // it is written back as 0.
        const int port = ParsePort(value);
        task.port = std::max(port, 0);
        return port >= 0;
    } else if (key == "rootlength") {
        unsigned long long length = 0;
        if (!NameFromBytes(value).ToULongLong(&length) || length == 0)
            return false;
        task.rootLength = static_cast<size_t>(length);
    } else if (key == "started") {
        job.m_started = value == "1" || value == "2";
        job.m_temporary = value == "2";
    } else if (key == "startedsize") {
        unsigned long long size = 0;
        if (!NameFromBytes(value).ToULongLong(&size))
            return false;
        job.m_startedSize = size;
    } else if (key == "startedtime") {
        long long time = 0;
        if (!NameFromBytes(value).ToLongLong(&time))
            return false;
        job.m_startedTime = time;
    } else {
        return false;
    }
    return true;
}

} // namespace

void xFerryTaskFile::KeepAside(const std::string& bytes, bool moveFile, const char* why)
{
    const std::string path = NameToBytes(m_path);
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::tm local = {};
    localtime_r(&now, &local);
    std::strftime(stamp, sizeof(stamp), "%Y%m%d-%H%M%S", &local);
    const std::string base = path + ".unreadable-" + stamp;
    std::string aside;
    if (moveFile) {
        // Whatever stands there (a link, a pipe, a folder, a file too large) moves aside as
        // it is; nothing it points to is touched.
        aside = OwnFile::SetAside(path, base);
    } else {
        // A file read in part is replaced by what could be read of it (Load); its copy keeps
        // what could not be understood. Never over another file: the next free name.
        aside = OwnFile::WriteAside(base, bytes);
    }
    if (!aside.empty()) {
        m_keptAside = NameFromBytes(aside);
        wxLogWarning("xFerry: the task file %s %s; it is kept as %s.", NameForDisplay(m_path), why,
                     NameForDisplay(m_keptAside));
        return;
    }
    wxLogWarning("xFerry: the task file %s %s and could not be kept aside.", NameForDisplay(m_path),
                 why);
}

bool xFerryTaskFile::ReadBytes(std::string& bytes)
{
    std::string fault;
    switch (OwnFile::Read(NameToBytes(m_path), s_maxSize, bytes, fault, true)) {
    case OwnFile::READ_OK:
        return true;
    case OwnFile::READ_MISSING:
        return false;
    case OwnFile::READ_REFUSED:
        break;
    }
    KeepAside(std::string(), true, fault.c_str());
    return false;
}

namespace {

bool Stopped(const std::atomic<bool>* stop)
{
    return stop && stop->load(std::memory_order_relaxed);
}

// The toolkit's configuration text, read line by line straight into job records, so a
// long list costs no more than its jobs while it is read.
class TaskParser
{
public:
    using Tasks = std::map<long, ReadTask>;

    // tasks: the jobs; removed: the removed jobs' copies still on their devices.
    TaskParser(Tasks& tasks, Tasks& removed) : m_tasks(tasks), m_removed(removed) {}

    // Reads every line; false when a stop came first.
    bool Parse(const std::string& bytes, const std::atomic<bool>* stop)
    {
        for (size_t pos = 0; pos < bytes.size();) {
            if (Stopped(stop))
                return false;
            size_t eol = bytes.find('\n', pos);
            if (eol == std::string::npos)
                eol = bytes.size();
            if (eol - pos > xFerryTaskFile::MAX_LINE)
                m_damaged = true;
            else
                Line(bytes.substr(pos, eol - pos));
            pos = eol + 1;
        }
        return true;
    }
    // Notes in Damaged() what it cannot understand.
    bool Damaged() const { return m_damaged; }

private:
    // One line without its end.
    void Line(std::string line)
    {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.compare(0, MARK_LENGTH, xFerryTaskFile::TaskWriter::OWN_MARK) == 0)
            line.erase(0, MARK_LENGTH);
        const size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == ';' || line[first] == '#')
            return;
        line.erase(0, first);
        if (line[0] == '[')
            Group(line);
        else
            Key(line);
    }

    void Group(const std::string& line)
    {
        const size_t close = line.find(']');
        std::string group =
            Lower(line.substr(1, close == std::string::npos ? std::string::npos : close - 1));
        group.erase(std::remove(group.begin(), group.end(), '\\'), group.end());
        m_inInfo = group == "info";
        m_current = nullptr;
        long n = 0;
        if (Numbered(group, "task-", n))
            m_current = &m_tasks[n];
        else if (Numbered(group, "removed-", n))
            m_current = &m_removed[n];
        m_damaged = m_damaged || close == std::string::npos || (!m_current && !m_inInfo);
    }

    // Whether group is prefix followed by a decimal number, which goes to n.
    static bool Numbered(const std::string& group, const std::string& prefix, long& n)
    {
        const size_t at = prefix.size();
        if (group.compare(0, at, prefix) != 0 || group.size() <= at ||
            !std::isdigit(static_cast<unsigned char>(group[at])))
            return false;
        char* end = nullptr;
        errno = 0;
        n = std::strtol(group.c_str() + at, &end, 10);
        return end && *end == '\0' && errno == 0;
    }

    void Key(const std::string& line)
    {
        size_t equals = std::string::npos;
        for (size_t i = 0; i < line.size(); ++i) {
            if (line[i] == '\\')
                ++i;
            else if (line[i] == '=') {
                equals = i;
                break;
            }
        }
        if (equals == std::string::npos) {
            m_damaged = true;
            return;
        }
        std::string key = line.substr(0, equals);
        key.erase(key.find_last_not_of(" \t") + 1);
        key.erase(std::remove(key.begin(), key.end(), '\\'), key.end());
        key = Lower(key);
        const size_t valueStart = line.find_first_not_of(" \t", equals + 1);
        const std::string value = UnescapeValue(
            valueStart == std::string::npos ? std::string() : line.substr(valueStart));
        if (m_current)
            m_damaged = !ReadTaskKey(*m_current, m_folders, key, value) || m_damaged;
        else if (!(m_inInfo && key == "task_num"))
            m_damaged = true;
        // The count is not needed: every task group that names a file is a job, so a
        // count that is wrong, negative or huge can neither hide nor invent one.
    }

    Tasks& m_tasks;
    Tasks& m_removed;
    ReadTask* m_current = nullptr;
    xFerryJobFolders m_folders;
    bool m_inInfo = false;
    bool m_damaged = false;
};

} // namespace

// The tasks in the order of their group numbers, each queued again as its file stands
// on the disk now, the jobs of one login sharing it; a task that names no file is
// dropped and marks the file damaged.
static std::vector<std::unique_ptr<xFerryFTPJob>>
QueueInOrder(TaskParser::Tasks& tasks, const std::atomic<bool>* stop, bool& damaged)
{
    std::vector<std::unique_ptr<xFerryFTPJob>> jobs;
    // The logins made so far, with a task that holds each, the latest first.
    std::vector<std::pair<const ReadTask*, std::shared_ptr<const xFerryLogin>>> logins;
    for (auto& task : tasks) {
        if (Stopped(stop))
            return {};
        std::unique_ptr<xFerryFTPJob> job = std::move(task.second.job);
        if (!job->HasLocalFile()) {
            damaged = true;
            continue;
        }
        // Jobs of a device come together: a few logins remembered find nearly all.
        auto login = std::find_if(logins.begin(), logins.end(), [&](const auto& known) {
            return known.first->SameLogin(task.second);
        });
        if (login == logins.end()) {
            if (logins.size() == 8)
                logins.pop_back();
            login = logins.emplace(logins.begin(), &task.second,
                                   std::make_shared<const xFerryLogin>(task.second.Login()));
        }
        job->SetLogin(login->second);
        damaged = !job->SetRootLength(task.second.rootLength) || damaged;
        std::int64_t modTime = 0;
        if (!xFerryLocalFile::Stat(job->LocalBytes(), job->RootLength(), job->m_total, modTime))
            job->m_total = 0;
        job->m_mediaType = GetMediaType(wxFileName(job->LocalPath()));
        job->m_state = JOB_QUEUED;
        if (!job->m_started) {
            job->m_startedSize = 0;
            job->m_startedTime = 0;
            job->m_temporary = false;
        }
        jobs.push_back(std::move(job));
    }
    return jobs;
}

// The removed jobs' copies in the order of their group numbers; one that does not say
// where it lies marks the file damaged.
static std::vector<xFerryLeftover> LeftoversInOrder(const TaskParser::Tasks& removed, bool& damaged)
{
    std::vector<xFerryLeftover> leftovers;
    for (const auto& entry : removed) {
        const ReadTask& task = entry.second;
        const wxString destination = task.job->Destination();
        if (destination.empty() || task.job->HasLocalFile()) {
            damaged = true;
            continue;
        }
        leftovers.push_back({std::make_shared<const xFerryLogin>(task.Login()), destination});
    }
    return leftovers;
}

std::vector<std::unique_ptr<xFerryFTPJob>> xFerryTaskFile::Load(const std::atomic<bool>* stop)
{
    m_keptAside.clear();
    m_leftovers.clear();
    std::string bytes;
    if (!ReadBytes(bytes))
        return {};
    TaskParser::Tasks tasks, removed;
    TaskParser parser(tasks, removed);
    if (!parser.Parse(bytes, stop))
        return {};
    bool damaged = parser.Damaged();
    std::vector<std::unique_ptr<xFerryFTPJob>> jobs = QueueInOrder(tasks, stop, damaged);
    m_leftovers = LeftoversInOrder(removed, damaged);
    if (damaged && !Stopped(stop)) {
        KeepAside(bytes, false, "holds entries that cannot be understood");
        // What was read takes the damaged file's place, so it is kept aside once, not
        // at every start until a save comes.
        if (!m_keptAside.empty()) {
            std::string text;
            TaskWriter writer(text);
            for (const auto& job : jobs)
                writer.Add(*job);
            for (const xFerryLeftover& leftover : m_leftovers)
                writer.Add(leftover);
            writer.Finish();
            if (!Write(text))
                wxLogWarning("xFerry: the task file %s could not be rewritten.",
                             NameForDisplay(m_path));
        }
    }
    return jobs;
}
