// The upload side of the importer: the worker thread's control, the FTP connection
// kept between jobs, the byte counter and the idle flag, and the upload of one job.
// Knows no windows: whoever shows the jobs is told of changes through an observer
// that is called on the worker thread and must only post to the GUI thread.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include <wx/string.h>

#include "StopSignal.h"
#include "xFerryCleanup.h"
#include "xFerryFTPList.h"

class xFerryFTPConnection;
class xFerryFTPThread;
class xFerryLocalFile;

class xFerryUploader
{
public:
    using Observer = std::function<void(JobId)>;

    // The transfer block; one buffer of this size is reused for every file.
    static constexpr size_t BLOCK_SIZE = 40960;
    // Files above this size get their "transfer begun" mark saved in the task file at
    // once, so a restart can resume them; smaller ones are sent again whole.
    static constexpr std::uint64_t SAVE_STARTED_ABOVE = 1024 * 1024;
    // The local file is looked at for changes every so many blocks while it is sent.
    static constexpr std::uint64_t CHECK_EVERY = 64;
    // The longest file name a device's folder holds, in bytes.
    static constexpr size_t MAX_NAME_BYTES = 255;

    // The name a file is sent under when the destination already holds one: hidden,
    // in the same folder, renamed over the old file once the new one is complete.
    static wxString TemporaryName(const wxString& name);
    // A destination's folder and file name. A destination without "/" goes to the
    // working folder; one directly under the top goes to "/".
    static void SplitDestination(const wxString& destination, wxString& folder, wxString& name);

    explicit xFerryUploader(xFerryFTPList& list);
    ~xFerryUploader();
    xFerryUploader(const xFerryUploader&) = delete;
    xFerryUploader& operator=(const xFerryUploader&) = delete;

    xFerryFTPList& GetList() { return m_list; }

    // Set before the worker starts; called on the worker thread after a job's state or
    // its shown percentage changed.
    void SetObserver(Observer observer) { m_observer = std::move(observer); }
    // Seconds the worker waits for the server before it gives up on it (60 by
    // default): for a connection, for a whole reply, and for any progress of the data.
    void SetTimeout(int seconds) { m_timeout = seconds; }

    // The next job to upload, 0 for none; sets the idle flag when there is none. Work that
    // arrives after this look cuts short the deletions tried while idle.
    JobId GetNextJob();
    // Uploads one job; 1 when the transfer ran, -1 when the job failed before it.
    int UploadJob(JobId id);

    // Starts a worker unless one runs, logging failure as an error when it cannot; stops
    // it and waits for it.
    void StartThread(const char* failure = "Can't create/run xFerryFTPThread!");
    void StopThread();
    bool HasWorker() const { return m_worker != nullptr; }
    // Destroys the FTP connection object (without a QUIT).
    void DeleteConnection();

    // The row actions, which touch the worker where they must.
    // Pause: stops the worker, and the job it cut off becomes stopped as paused; a job
    // that finished or failed meanwhile stays so. Then a new worker starts.
    void PauseJob(JobId id);
    // Retry: a stopped or queued job is requeued (taken before queued jobs).
    bool RetryJob(JobId id);
    // Clears a done job (it keeps its place in the list without a row).
    bool ClearJob(JobId id);
    // Takes a job out of the list, stopping the worker first when it uploads that job.
    // The job's own temporary file on the device goes too: the worker deletes it when no
    // job is ready or before a job for that device, or after a restart (xFerryCleanup).
    xFerryFTPList::JobPtr RemoveJob(JobId id);

    // Bytes written since the last call; and whether the worker found nothing to do.
    std::uint64_t TakeByteCount() { return m_byteCount.exchange(0); }
    bool IsIdle() const { return m_idle; }

    // Wakes a sleeping worker at once, after jobs were added.
    void WakeWorker();

    // For the worker thread: true once a stop was asked for; a pause of up to one
    // second that ends early when work arrives or a stop is asked for.
    bool StopRequested() const { return m_stop; }
    void WaitForWork();
    // For the worker thread, when no job is ready: deletes the temporary files of removed
    // jobs from their devices; one a stop or new work cuts off is left for a later pass.
    // (Those of a job's own device are tried before the job.)
    void RemoveLeftovers() { m_cleanup.Run(nullptr); }
    void OnWorkerGone() { m_worker = nullptr; }

private:
    friend class xFerryCleanup;
    struct Work;

    bool Fail(const xFerryFTPList::JobPtr& job, JobFault fault, bool dropConnection);
    // The three phases of a job: the checks, login, folder and STOR (false when the job
    // failed before any byte went out); the data; the close and the confirmation.
    bool OpenTransfer(const xFerryFTPList::JobPtr& job, Work& work, xFerryLocalFile& file);
    void SendFile(const xFerryFTPList::JobPtr& job, Work& work, xFerryLocalFile& file);
    // The resume offset and the name to STOR: the job's own begun transfer, else the
    // destination itself or, when a file is there, its temporary name.
    void ChooseStoreName(Work& work, const xFerryLocalFile& file);
    void FinishTransfer(const xFerryFTPList::JobPtr& job, Work& work, xFerryLocalFile& file);
    void Notify(const xFerryFTPJob& job);
    // Logs in for the job, or keeps the connection of the same device and account:
    // -1 failed, 0 a fresh connection, 1 the kept one.
    int Connect(const Work& work);
    // Logs in (or keeps the connection, starting at its top) and enters the job's
    // folder, making the missing parts when make is set; a kept connection that fails
    // on the way is replaced once. -1 no connection, 0 the folder cannot be reached,
    // 1 there on the kept connection, 2 there on a fresh one.
    int Reach(const Work& work, bool make);
    // Reach for a login and folder alone, making nothing.
    int ReachFolder(const std::shared_ptr<const xFerryLogin>& login, const wxString& folder);
    bool EnterFolder(const wxString& folder, bool make);
    long long RemoteSize(const wxString& name);
    bool Restart(std::uint64_t offset);
    // Whether the connection is logged in to this device and port as this account.
    bool Serves(const wxString& ip, int port, const wxString& account) const;
    // Keeps the connection for a next job it serves, else closes it.
    void KeepOrCloseConnection(bool error);
    void CloseConnection();

    xFerryFTPList& m_list;
    Observer m_observer;
    int m_timeout = 60;

    xFerryFTPThread* m_worker = nullptr;
    std::atomic<bool> m_stop{false};
    std::atomic<std::uint64_t> m_byteCount{0};
    std::atomic<bool> m_idle{true};

    // The connection and whom it is logged in as; used by the worker only.
    xFerryFTPConnection* m_ftp = nullptr;
    int m_connectFailure = 0; // why the last login failed (xFerryFTPConnection::Failure)
    wxString m_ftpIp;
    int m_ftpPort = 0;
    wxString m_ftpAccount;

    std::vector<char> m_buffer;

    xFerryCleanup m_cleanup{*this, m_list};

    // The data connection's socket while a transfer runs, so a stop can cut a blocked
    // write short; -1 otherwise. The worker clears it before the socket is closed.
    std::mutex m_dataMutex;
    int m_dataSocket = -1;

    // Set while a stop is asked for; every wait of the FTP client watches it.
    StopSignal m_cancel;

    std::mutex m_wakeMutex;
    std::condition_variable m_wake;
    bool m_wakeUp = false;
    // Set by WakeWorker, cleared when the worker looks for a job; the connection watches
    // it through m_interruptFd while the worker deletes copies for want of a job.
    StopSignal m_newWork;
    int m_interruptFd = -1;
};
