// The importer's job list: jobs in the order they were added, shared by the GUI
// thread and the upload worker under one lock, saved to the task file after changes.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "xFerryFTPJob.h"

class xFerryTaskFile;

class xFerryFTPList
{
public:
    using JobPtr = std::shared_ptr<xFerryFTPJob>;

    xFerryFTPList() = default;
    // Writes a change not yet saved.
    ~xFerryFTPList();
    xFerryFTPList(const xFerryFTPList&) = delete;
    xFerryFTPList& operator=(const xFerryFTPList&) = delete;

    // The one lock over the list, the job states, the progress and every other job field.
    std::mutex& Mutex() const { return m_mutex; }

    // Where the list is saved; every change that alters the saved jobs rewrites it. A
    // change not yet written goes to the previous file first.
    void SetTaskFile(xFerryTaskFile* file);
    // Called with the reason after every save that failed (on the thread that saved, after
    // the failure was logged); the jobs stay and the next change saves them again.
    void SetSaveFailureObserver(std::function<void(const wxString& reason)> observer);
    // With background saves on, a change is written by a thread of the list's own
    // moments later (changes that come meanwhile make one save), so a long list never
    // holds up the thread that changed it; off, every change is written at once.
    // The whole file is rewritten at most once per SAVE_GAP, and never for more than a
    // tenth of the time. Turning them off writes what is pending.
    void SetBackgroundSaves(bool on);
    static constexpr std::chrono::milliseconds SAVE_GAP{1000};

    // The jobs AppendAll did not take, each kind in the order given.
    struct Refused
    {
        // From the first job that could make the task file larger than its reader takes
        // (xFerryTaskFile::s_maxSize): that job and every one after it.
        std::vector<std::unique_ptr<xFerryFTPJob>> overflow;
        // Jobs that would write a line longer than the reader reads
        // (xFerryTaskFile::MAX_LINE), each left out alone.
        std::vector<std::unique_ptr<xFerryFTPJob>> unreadable;
    };

    // Appends jobs in order, gives each a new identity and saves once (unless save is
    // false: jobs just read from the task file). Returns the identities.
    // refused, when given, keeps the task file readable: the jobs it could not hold are
    // not added but handed back there. Without it every job is added (jobs read from the
    // task file fit, having been read).
    JobId Append(std::unique_ptr<xFerryFTPJob> job);
    std::vector<JobId> AppendAll(std::vector<std::unique_ptr<xFerryFTPJob>> jobs, bool save = true,
                                 Refused* refused = nullptr);

    // Takes a job out of the list; the record lives on while someone still holds it.
    // stateAtRemoval gets the job's state at the moment it left the list.
    JobPtr Remove(JobId id, int* stateAtRemoval = nullptr);
    // Takes every job in JOB_DONE or JOB_CLEARED out, in list order.
    std::vector<JobPtr> RemoveFinished();

    JobPtr Find(JobId id) const;
    size_t Count() const;
    std::vector<JobPtr> Jobs() const;

    // The job's state, or -1 when it is not in the list.
    int GetState(JobId id) const;
    // Sets a job's state (and why it stopped); false when the job is gone.
    bool SetState(JobId id, JobState state, JobFault fault = FAULT_NONE);
    bool SetState(const JobPtr& job, JobState state, JobFault fault = FAULT_NONE);
    // The worker takes a job: it becomes transferring, unless it has left the list.
    bool Claim(const JobPtr& job);
    // Changes a job's state only when it is in the given state; true when it was.
    bool ChangeState(JobId id, JobState from, JobState to);
    // The user paused the job and the worker has been stopped: a transfer that the stop
    // cut off is stopped as paused. A job that finished, or failed for another reason,
    // meanwhile keeps that; true when it was paused.
    bool MarkPaused(JobId id);

    // The unfinished copies removed jobs left on their devices, saved with the jobs until
    // they are deleted there (save false: just read from the task file).
    void AddLeftovers(std::vector<xFerryLeftover> leftovers, bool save = true);
    // A job taken out of the list leaves its unfinished copy to be deleted, unless it has
    // none or a listed job has begun its own transfer to that name since (whatever came
    // first, the removal or that start): the copy is the listed job's then. Decided under
    // the lock the start takes; true when the copy now waits to be deleted. Called once no
    // worker uploads the removed job.
    bool LeaveCopyOf(const JobPtr& removed);
    std::vector<xFerryLeftover> Leftovers() const;
    // Forgets one that was deleted or never can be.
    void DropLeftover(const xFerryLeftover& leftover);

    // The next job to upload: the first requeued one, else the first queued one; 0 for none.
    JobId NextJob() const;

    // Runs fn on every job in list order, under the lock.
    void VisitJobs(const std::function<void(const JobPtr&)>& fn) const;
    // Runs fn on the job under the lock.
    void Modify(const JobPtr& job, const std::function<void(xFerryFTPJob&)>& fn);
    // Notes that this program's transfer of the job has begun (saved when save is set),
    // and that no other job for the same device and destination may continue its own.
    // temporary: the transfer goes to the temporary name beside the destination, which
    // a removed job's copy waiting to be deleted there no longer is.
    void MarkStarted(const JobPtr& job, std::uint64_t size, std::int64_t modTime, bool save,
                     bool temporary = false);

    // Writes the unfinished jobs to the task file now, flushed to the disk; a failure is
    // logged and reported to the observer.
    void Save();
    // Writes them unless the file holds them as they are already (the program's exit).
    void SaveIfChanged();
    // The file holds the jobs as they are now (they were just read from it).
    void MarkSaved();

    // Changes whenever a job joins or leaves the list, or is cleared: whenever the rows
    // that show the jobs change, and only then.
    std::uint64_t RowsVersion() const;

    // Removes every job and copy without saving (tests and program exit).
    void Clear();

private:
    // Identities grow with every job appended, so the list's order is theirs.
    using Order = std::vector<JobPtr>;
    // Jobs a save formats between two looks at the lock.
    static constexpr size_t SAVE_SLICE = 2000;

    static bool IsSaved(JobState state) { return state != JOB_DONE && state != JOB_CLEARED; }
    // A change of the saved jobs: saved at once, or by the saver thread when it runs.
    void Changed();
    void FlushPendingSave();
    void RunSaver();

    // Under the lock, after a job of the list changed: keeps the indexes below true.
    // A job's device and destination never change once it is in the list.
    void Track(const xFerryFTPJob& job, JobState oldState, bool oldStarted);
    void Index(const xFerryFTPJob& job);
    void Unindex(const xFerryFTPJob& job);
    void ForgetStarted(size_t key, JobId id);
    // Forgets the removed jobs' copies at the job's remote file; true when there were.
    bool ForgetLeftovers(const xFerryFTPJob& job);
    static size_t StartedKey(const xFerryFTPJob& job);
    static bool SameRemoteFile(const xFerryFTPJob& a, const xFerryFTPJob& b);
    // The first job whose identity is id or above; the job of id itself, or end().
    Order::const_iterator From(JobId id) const;
    Order::const_iterator At(JobId id) const;
    bool Listed(const xFerryFTPJob& job) const;

    mutable std::mutex m_mutex;
    Order m_jobs;
    std::vector<xFerryLeftover> m_leftovers;
    JobId m_lastId = 0;
    // The requeued jobs; and no queued job comes before m_queuedFrom.
    std::set<JobId> m_requeued;
    mutable JobId m_queuedFrom = 1;
    // The jobs marked started, by their device and destination.
    std::unordered_multimap<size_t, JobId> m_started;
    std::uint64_t m_rowsVersion = 0;
    bool m_dirty = true; // the file may not hold the jobs as they are
    // The most the listed jobs and copies can take of the task file (TaskWriter::MaxSize),
    // the finished jobs counted too until they leave the list.
    size_t m_fileRoom = 0;

    std::mutex m_saveMutex; // taken before m_mutex, so saves are written in order
    xFerryTaskFile* m_taskFile = nullptr;
    std::function<void(const wxString&)> m_saveFailed;

    std::thread m_saver;
    std::mutex m_pendingMutex;
    std::condition_variable m_pendingWake;
    bool m_pending = false, m_saverStop = false;
    std::chrono::steady_clock::time_point m_nextSave; // the saver's next write, no earlier
};

// The program's one job list.
extern xFerryFTPList FTPJobList;
