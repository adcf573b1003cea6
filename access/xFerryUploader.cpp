// Uploading jobs by FTP: connection reuse, folder creation, safe resume and the
// confirmation that makes a job done.
#include "xFerryUploader.h"

#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>

#include <wx/log.h>

#include "FileNameBytes.h"
#include "xFerryFTPConnection.h"
#include "xFerryFTPThread.h"
#include "xFerryLocalFile.h"

// What the worker needs of a job, copied under the list's lock.
struct xFerryUploader::Work
{
    std::string local; // the bytes of the local path
    size_t rootLength = 0;
    // The login shared with the list, which the saver and the GUI thread read too; and the
    // worker's own copy of it. Converting a text to bytes writes into the text (the
    // toolkit keeps the bytes there), so the worker converts only its copy.
    std::shared_ptr<const xFerryLogin> login;
    xFerryLogin own;
    wxString destination;
    bool started = false;
    std::uint64_t startedSize = 0;
    std::int64_t startedTime = 0;
    bool temporary = false;

    // Filled in as the upload goes: where the file goes and the name it is stored under
    // (name, or its temporary name), its size, where the transfer began and how far it
    // got, and why it stopped. renameOnly: the temporary file is whole already.
    wxString folder, name, storeName;
    std::uint64_t total = 0, offset = 0, position = 0;
    bool renameOnly = false;
    bool error = false;
    JobFault fault = FAULT_NONE;

    void Take(const xFerryFTPJob& j)
    {
        local = j.LocalBytes();
        rootLength = j.RootLength();
        SetLogin(j.SharedLogin());
        destination = j.Destination();
        started = j.m_started;
        startedSize = j.m_startedSize;
        startedTime = j.m_startedTime;
        temporary = j.m_temporary;
    }

    void SetLogin(const std::shared_ptr<const xFerryLogin>& shared)
    {
        login = shared;
        own = *shared;
    }
};

// A text the FTP client can send: no command break, and convertible to bytes by the
// C library on this thread (an unconvertible text would go out empty and hang).
static bool Sendable(const wxString& text)
{
    if (HasCommandBreak(text))
        return false;
    if (text.empty())
        return true;
    const wxCharBuffer bytes = text.mb_str();
    return bytes.data() && std::strlen(bytes.data()) > 0;
}

void xFerryUploader::SplitDestination(const wxString& destination, wxString& folder, wxString& name)
{
    const size_t slash = destination.rfind('/');
    if (slash == wxString::npos) {
        folder.clear();
        name = destination;
        return;
    }
    folder = destination.substr(0, slash);
    name = destination.substr(slash + 1);
    if (folder.empty())
        folder = "/";
}

xFerryUploader::xFerryUploader(xFerryFTPList& list) : m_list(list), m_buffer(BLOCK_SIZE) {}

xFerryUploader::~xFerryUploader()
{
    StopThread();
    // No QUIT on the way out: a device that stopped answering must not hold up the exit.
    DeleteConnection();
}

JobId xFerryUploader::GetNextJob()
{
    m_newWork.Clear();
    const JobId id = m_list.NextJob();
    m_idle = id == 0;
    return id;
}

void xFerryUploader::Notify(const xFerryFTPJob& job)
{
    if (m_observer)
        m_observer(job.m_id);
}

void xFerryUploader::DeleteConnection()
{
    delete m_ftp;
    m_ftp = nullptr;
}

void xFerryUploader::CloseConnection()
{
    if (m_ftp)
        m_ftp->Close();
    DeleteConnection();
}

int xFerryUploader::Connect(const Work& work)
{
    const xFerryLogin& login = work.own;
    if (m_ftp && m_ftp->IsConnected()) {
        // A kept connection serves only the device and account it is logged in as.
        if (Serves(login.ip, login.port, login.account)) {
            m_ftp->SetInterrupt(m_interruptFd);
            return 1;
        }
        CloseConnection();
    }
    DeleteConnection();

    m_ftp = new xFerryFTPConnection(m_timeout, m_cancel.Fd());
    m_ftp->SetInterrupt(m_interruptFd);
    if (!m_ftp->Connect(login.ip, login.port, login.account, login.password)) {
        m_connectFailure = m_ftp->GetFailure();
        DeleteConnection();
        return -1;
    }
    m_ftpIp = login.ip;
    m_ftpPort = login.port;
    m_ftpAccount = login.account;
    m_cleanup.Reached(login);
    return 0;
}

int xFerryUploader::Reach(const Work& work, bool make)
{
    for (;;) {
        const int connected = m_stop ? -1 : Connect(work);
        if (connected < 0)
            return -1;
        // A kept connection starts each job at the top: a destination without a leading
        // "/" is taken from the login folder on a fresh connection and from "/" on a
        // kept one.
        const bool kept = connected == 1;
        if (kept && !m_ftp->ChDir("/")) {
            CloseConnection(); // so the next pass logs in afresh
            continue;
        }
        // Every job: names travel as UTF-8; the reply does not matter.
        m_ftp->SendCommand("OPTS UTF8 ON");
        if (EnterFolder(work.folder, make))
            return kept ? 1 : 2;
        if (!kept)
            return 0;
        CloseConnection();
    }
}

int xFerryUploader::ReachFolder(const std::shared_ptr<const xFerryLogin>& login,
                                const wxString& folder)
{
    Work work;
    work.SetLogin(login);
    work.folder = folder;
    return Reach(work, false);
}

bool xFerryUploader::EnterFolder(const wxString& folder, bool make)
{
    if (folder.empty())
        return true;
    if (!make)
        return m_ftp->ChDir(folder);
    std::vector<wxString> missing; // deepest first
    wxString at = folder;
    while (!m_ftp->ChDir(at)) {
        missing.push_back(at.AfterLast('/'));
        at = at.BeforeLast('/');
        // The walk ends at the top: some servers take an empty CWD for the login
        // folder, which would make folders where none of the path exists.
        if (at == "/" || at.empty())
            return false;
    }
    for (auto part = missing.rbegin(); part != missing.rend(); ++part) {
        if (!m_ftp->MkDir(*part))
            return false;
        m_ftp->ChDir(*part);
    }
    return true;
}

// The size of a remote file in 64 bits, by SIZE; -1 when absent or unknown.
long long xFerryUploader::RemoteSize(const wxString& name)
{
    if (m_ftp->SendCommand("SIZE " + name) != '2')
        return -1;
    const wxString reply = m_ftp->GetLastResult();
    if (!reply.StartsWith("213"))
        return -1;
    const std::string text = reply.Mid(3).Trim(false).ToStdString();
    unsigned long long size = 0;
    size_t digits = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            break;
        const unsigned d = static_cast<unsigned>(c - '0');
        if (size > (static_cast<unsigned long long>(LLONG_MAX) - d) / 10)
            return -1;
        size = size * 10 + d;
        ++digits;
    }
    return digits ? static_cast<long long>(size) : -1;
}

// REST must be answered with 350; anything else means the upload starts from 0.
bool xFerryUploader::Restart(std::uint64_t offset)
{
    m_ftp->SendCommand(wxString::Format("REST %llu", static_cast<unsigned long long>(offset)));
    return m_ftp->GetLastResult().StartsWith("350");
}

bool xFerryUploader::Serves(const wxString& ip, int port, const wxString& account) const
{
    return m_ftpIp == ip && m_ftpPort == port && m_ftpAccount == account;
}

void xFerryUploader::KeepOrCloseConnection(bool error)
{
    // Keep the login for a next job of the same device and account.
    const JobId next = GetNextJob();
    bool keep = !error && next != 0 && m_ftp && m_ftp->IsConnected();
    if (keep) {
        xFerryFTPList::JobPtr job = m_list.Find(next);
        keep = false;
        if (job)
            m_list.Modify(job, [&](xFerryFTPJob& j) {
                keep = Serves(j.Login().ip, j.Login().port, j.Login().account);
            });
    }
    if (!keep)
        CloseConnection();
}

// What a job's row says when the connection itself failed, rather than a command.
static JobFault FaultOf(xFerryFTPConnection::Failure failure, JobFault otherwise)
{
    switch (failure) {
    case xFerryFTPConnection::FAIL_TIMEOUT:
        return FAULT_NO_ANSWER;
    case xFerryFTPConnection::FAIL_BAD_REPLY:
        return FAULT_BAD_REPLY;
    case xFerryFTPConnection::FAIL_CLOSED:
    case xFerryFTPConnection::FAIL_CANCELLED:
        return FAULT_CONNECT;
    default:
        return otherwise;
    }
}

bool xFerryUploader::Fail(const xFerryFTPList::JobPtr& job, JobFault fault, bool dropConnection)
{
    if (m_ftp)
        fault = FaultOf(m_ftp->GetFailure(), fault);
    if (dropConnection)
        CloseConnection();
    else if (m_ftp)
        KeepOrCloseConnection(false);
    m_list.SetState(job, JOB_STOPPED, fault);
    Notify(*job);
    return false;
}

void xFerryUploader::WaitForWork()
{
    std::unique_lock<std::mutex> lock(m_wakeMutex);
    m_wake.wait_for(lock, std::chrono::seconds(1), [this] { return m_wakeUp || m_stop.load(); });
    m_wakeUp = false;
}

void xFerryUploader::WakeWorker()
{
    {
        std::lock_guard<std::mutex> lock(m_wakeMutex);
        m_wakeUp = true;
    }
    m_newWork.Set();
    m_wake.notify_all();
}

int xFerryUploader::UploadJob(JobId id)
{
    xFerryFTPList::JobPtr job = m_list.Find(id);
    if (!job)
        return -1;
    Work work;
    m_list.Modify(job, [&](xFerryFTPJob& j) { work.Take(j); });
    // A job removed since it was chosen is not uploaded.
    if (!m_list.Claim(job))
        return -1;
    Notify(*job);
    // The copies removed jobs left on this job's device go first; another device's wait
    // until no job is ready, so one that cannot be reached holds up no upload.
    m_cleanup.Run(work.login.get());

    xFerryLocalFile file;
    if (!OpenTransfer(job, work, file))
        return -1;
    if (work.renameOnly)
        work.position = work.total;
    else
        SendFile(job, work, file);
    FinishTransfer(job, work, file);
    return 1;
}

bool xFerryUploader::OpenTransfer(const xFerryFTPList::JobPtr& job, Work& work,
                                  xFerryLocalFile& file)
{
    // Nothing is sent for a job whose names would break or empty an FTP command.
    SplitDestination(work.destination, work.folder, work.name);
    if (work.name.empty() || HasCommandBreak(work.destination) || !Sendable(work.own.account) ||
        !Sendable(work.own.password))
        return Fail(job, FAULT_BAD_NAME, false);
    if (work.own.port < 1 || work.own.port > 65535)
        return Fail(job, FAULT_BAD_PORT, false);

    // The local file is opened and checked before the server is touched.
    switch (file.Open(work.local, work.rootLength)) {
    case xFerryLocalFile::OPENED:
        break;
    case xFerryLocalFile::NOT_A_FILE:
        return Fail(job, FAULT_NOT_A_FILE, false);
    default:
        return Fail(job, FAULT_LOCAL_FILE, false);
    }
    work.total = file.Size();
    m_list.Modify(job, [&](xFerryFTPJob& j) { j.m_total = work.total; });

    // A kept connection may have been closed by the server meanwhile: what fails on it
    // before the transfer starts is tried once more on a fresh connection.
    for (;;) {
        const int reached = Reach(work, true);
        if (reached < 0)
            return Fail(job,
                        m_stop
                            ? FAULT_CONNECT
                            : FaultOf(static_cast<xFerryFTPConnection::Failure>(m_connectFailure),
                                      FAULT_CONNECT),
                        true);
        if (reached == 0)
            return Fail(job, FAULT_REMOTE_FOLDER, true);

        // Binary before SIZE: servers refuse SIZE in ASCII mode.
        m_ftp->SetBinary();
        ChooseStoreName(work, file);
        if (work.offset != 0 && !Restart(work.offset))
            work.offset = 0;
        m_list.Modify(job, [&](xFerryFTPJob& j) {
            j.m_transferred = work.renameOnly ? work.total : work.offset;
        });
        if (work.renameOnly || m_ftp->OpenUpload(work.storeName))
            break;
        JobFault why = FaultOf(m_ftp->GetFailure(), FAULT_REFUSED);
        // A folder standing at the temporary name refuses every upload: the row says so.
        if (why == FAULT_REFUSED && work.temporary && m_ftp->ChDir(work.storeName))
            why = FAULT_TEMPORARY_FOLDER;
        CloseConnection();
        if (reached == 2 || why == FAULT_TEMPORARY_FOLDER)
            return Fail(job, why, true);
    }
    m_list.MarkStarted(job, work.total, file.ModTime(), work.total > SAVE_STARTED_ABOVE,
                       work.temporary);
    {
        std::lock_guard<std::mutex> lock(m_dataMutex);
        m_dataSocket = m_ftp->DataSocket();
    }
    return true;
}

wxString xFerryUploader::TemporaryName(const wxString& name)
{
    static const char suffix[] = ".hdkpart";
    wxString temporary = "." + name + suffix;
    // A name near the longest a folder entry may be keeps its head and gets a hash
    // of the whole name, so two long names in one folder never share a temporary one.
    if (temporary.utf8_str().length() <= MAX_NAME_BYTES)
        return temporary;
    const wxScopedCharBuffer bytes = name.utf8_str();
    std::uint64_t hash = 14695981039346656037ULL; // FNV-1a
    for (size_t i = 0; i < bytes.length(); ++i)
        hash = (hash ^ static_cast<unsigned char>(bytes[i])) * 1099511628211ULL;
    const wxString tail =
        wxString::Format("~%016llx%s", static_cast<unsigned long long>(hash), suffix);
    wxString head = name;
    while (!head.empty() && ("." + head + tail).utf8_str().length() > MAX_NAME_BYTES)
        head.RemoveLast();
    return "." + head + tail;
}

void xFerryUploader::ChooseStoreName(Work& work, const xFerryLocalFile& file)
{
    // Resume only what this program began for this job from this very local file, under
    // the name it began it; any other file is replaced, never continued.
    work.offset = 0;
    work.renameOnly = false;
    if (work.started && work.startedSize == work.total && work.startedTime == file.ModTime()) {
        work.storeName = work.temporary ? TemporaryName(work.name) : work.name;
        const long long remote = RemoteSize(work.storeName);
        if (remote > 0 && static_cast<std::uint64_t>(remote) < work.total) {
            work.offset = static_cast<std::uint64_t>(remote);
            return;
        }
        // A whole temporary file (its rename was refused or cut off) only has to take
        // the old file's place.
        if (work.temporary && remote >= 0 && static_cast<std::uint64_t>(remote) == work.total) {
            work.renameOnly = true;
            return;
        }
    }
    // The device's copy stays whole until the new one is: a file already there is
    // replaced by a rename once the new one is complete. (A server without SIZE counts
    // as having none.)
    work.temporary = RemoteSize(work.name) >= 0;
    work.storeName = work.temporary ? TemporaryName(work.name) : work.name;
}

void xFerryUploader::SendFile(const xFerryFTPList::JobPtr& job, Work& work, xFerryLocalFile& file)
{
    const std::uint64_t total = work.total;
    std::uint64_t position = work.offset;
    std::uint64_t blocks = 0;
    int shownPercent = total ? static_cast<int>(static_cast<double>(position) / total * 100) : 0;
    do {
        const size_t want =
            static_cast<size_t>(std::min<std::uint64_t>(BLOCK_SIZE, total - position));
        const long got = want ? file.ReadAt(position, m_buffer.data(), want) : 0;
        // A file that changes while it is sent is stopped as soon as that shows:
        // shorter than when it was opened, or new size or times now and then.
        if (got < 0 || (got == 0 && want > 0) ||
            (++blocks % CHECK_EVERY == 0 && !file.SameContent())) {
            work.error = true;
            work.fault = got < 0 ? FAULT_LOCAL_FILE : FAULT_CHANGED;
            break;
        }
        size_t written = 0;
        if (got > 0)
            written = m_ftp->WriteData(m_buffer.data(), static_cast<size_t>(got));
        position += written;
        m_byteCount += written;
        if (written != static_cast<size_t>(got) && !m_stop && !m_ftp->Cancelled()) {
            // A short write is no reason to wait and try again: the connection was lost,
            // or the server took nothing for the whole time-out. (A stop also cuts a
            // write short; the loop ends below.)
            work.error = true;
            work.fault = m_ftp->DataLost() ? FAULT_TRANSFER : FAULT_NO_ANSWER;
            break;
        }
        m_list.Modify(job, [&](xFerryFTPJob& j) {
            j.m_transferred = position;
            j.m_state = JOB_TRANSFERRING;
        });
        const int percent =
            total ? static_cast<int>(static_cast<double>(position) / total * 100) : 0;
        if (percent != shownPercent) {
            shownPercent = percent;
            Notify(*job);
        }
    } while (position < total && !m_stop);
    work.position = position;
}

void xFerryUploader::FinishTransfer(const xFerryFTPList::JobPtr& job, Work& work,
                                    xFerryLocalFile& file)
{
    const std::uint64_t total = work.total;
    bool error = work.error;
    JobFault fault = work.fault;
    // Closing the data stream ends the transfer and reads the server's answer to it. A
    // stop in the middle of the file resets the data connection instead of closing it:
    // a plain close would wait until the server had read everything still buffered on
    // the way, and an ABOR is not read by every server during a transfer. The server
    // keeps what it received and answers at once.
    {
        std::lock_guard<std::mutex> lock(m_dataMutex);
        m_dataSocket = -1;
    }
    if (work.renameOnly) {
        // No data connection was opened.
    } else if (fault == FAULT_NO_ANSWER) {
        // No reply is waited for from a server that stopped answering.
        m_ftp->FinishUpload(true, false);
        CloseConnection();
    } else {
        m_ftp->FinishUpload(error || work.position < total);
    }
    // Done only when every byte of the file as it is now was sent: same size, same
    // times, and the path still names the file that was read.
    if (!error && work.position == total && !file.Unchanged()) {
        error = true;
        fault = FAULT_CHANGED;
    }
    file.Close();
    if (fault == FAULT_CHANGED) {
        // Whatever the server holds is no prefix of the file as it is now: the next
        // attempt sends it from the start, and a temporary file of it is of no use.
        if (work.temporary)
            m_cleanup.DeleteHere(xFerryLeftover{work.login, work.destination});
        m_list.Modify(job, [](xFerryFTPJob& j) { j.m_started = false; });
    }
    if (fault == FAULT_TRANSFER && m_ftp)
        fault = FaultOf(m_ftp->GetFailure(), fault);
    const bool complete = !error && work.position == total;
    // A temporary file found whole was measured just now.
    bool confirmed = complete && (work.renameOnly || m_ftp->GetLastResult().StartsWith("2"));
    if (confirmed && !work.renameOnly) {
        // The server's copy must be as long as the local file, or it is not done.
        const long long remote = RemoteSize(work.storeName);
        confirmed = remote >= 0 && static_cast<std::uint64_t>(remote) == total;
    }
    if (complete && !confirmed) {
        error = true;
        fault = FaultOf(m_ftp->GetFailure(), FAULT_TRANSFER);
    }
    bool renameSent = false;
    if (confirmed && work.temporary && !m_ftp->Rename(work.storeName, work.name, &renameSent)) {
        confirmed = false;
        error = true;
        if (!m_ftp->IsConnected()) {
            fault = FaultOf(m_ftp->GetFailure(), FAULT_NOT_REPLACED);
            // The server may have renamed before the wait for its answer was cut.
            if (renameSent)
                m_list.Modify(job, [](xFerryFTPJob& j) { j.m_renameCut = true; });
        } else if (m_ftp->GetLastResult().StartsWith("5")) {
            // Refused for good: the device keeps its copy, and ours goes.
            m_cleanup.DeleteHere(xFerryLeftover{work.login, work.destination});
            m_list.Modify(job, [](xFerryFTPJob& j) { j.m_started = false; });
            fault = FAULT_REPLACE_REFUSED;
        } else {
            // Refused for now, or cut off: the whole copy stays for a retry to rename.
            fault = FAULT_NOT_REPLACED;
        }
    }
    KeepOrCloseConnection(error);
    if (confirmed)
        m_list.SetState(job, JOB_DONE);
    else
        m_list.SetState(job, JOB_STOPPED, fault == FAULT_NONE ? FAULT_CONNECT : fault);
    Notify(*job);
}

void xFerryUploader::StartThread(const char* failure)
{
    if (m_worker)
        return;
    m_stop = false;
    m_worker = new xFerryFTPThread(this);
    if (m_worker->Create() != wxTHREAD_NO_ERROR || m_worker->Run() != wxTHREAD_NO_ERROR) {
        wxLogError("%s", failure);
        // A worker that never ran cannot be stopped later; forget it so a later start
        // can try again.
        delete m_worker;
        m_worker = nullptr;
    }
}

void xFerryUploader::StopThread()
{
    if (!m_worker)
        return;
    m_stop = true;
    m_wake.notify_all();
    {
        // A write blocked on a server that stopped reading would hold the stop up to the
        // socket's time-out: cut it short, and have the connection reset when it closes.
        std::lock_guard<std::mutex> lock(m_dataMutex);
        if (m_dataSocket >= 0) {
            struct linger reset = {1, 0};
            ::setsockopt(m_dataSocket, SOL_SOCKET, SO_LINGER, &reset, sizeof(reset));
            ::shutdown(m_dataSocket, SHUT_WR);
        }
    }
    // Every wait of the FTP client also watches this descriptor: the worker's next or
    // current wait on the server ends at once, whatever the server does.
    m_cancel.Set();
    // Joined, never Delete()d: Delete() does not wait for a thread that has already
    // left its loop, which then runs on in the toolkit's exit code after it is deleted.
    xFerryFTPThread* worker = m_worker;
    worker->Wait();
    delete worker; // its destructor forgets it
    m_worker = nullptr;
    m_cancel.Clear();
    m_stop = false;
}

void xFerryUploader::PauseJob(JobId id)
{
    StopThread();
    m_list.MarkPaused(id);
    StartThread();
}

bool xFerryUploader::RetryJob(JobId id)
{
    bool done = m_list.ChangeState(id, JOB_STOPPED, JOB_REQUEUED) ||
                m_list.ChangeState(id, JOB_QUEUED, JOB_REQUEUED);
    if (done)
        WakeWorker();
    return done;
}

bool xFerryUploader::ClearJob(JobId id)
{
    return m_list.ChangeState(id, JOB_DONE, JOB_CLEARED);
}

xFerryFTPList::JobPtr xFerryUploader::RemoveJob(JobId id)
{
    // Out of the list first, so the worker cannot take the job between a look at its
    // state and its removal; a worker that had taken it is then stopped.
    int state = -1;
    xFerryFTPList::JobPtr job = m_list.Remove(id, &state);
    if (!job)
        return job;
    const bool restart = state == JOB_TRANSFERRING && m_worker;
    if (restart)
        StopThread();
    // Decided once no worker has the job: it may have begun its temporary file just
    // before it was stopped, or renamed it into place (done, or done and cleared). The
    // worker, which owns the connection, deletes a copy left when no job is ready or
    // before the next job for that device.
    const bool leftover = m_list.LeaveCopyOf(job);
    if (restart)
        StartThread();
    else if (leftover)
        WakeWorker();
    return job;
}
