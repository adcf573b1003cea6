// The importer's job list: jobs in the order they were added, shared by the GUI
// thread and the upload worker under one lock, saved to the task file on every change.
#pragma once

#include <condition_variable>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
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
    // With background saves on, a change is written by a thread of the list's own
    // moments later (changes that come meanwhile make one save), so a long list never
    // holds up the thread that changed it; off, every change is written at once.
    // Turning them off writes what is pending.
    void SetBackgroundSaves(bool on);

    // Appends jobs in order, gives each a new identity and saves once (unless save is
    // false: jobs just read from the task file). Returns the identities.
    JobId Append(std::unique_ptr<xFerryFTPJob> job);
    std::vector<JobId> AppendAll(std::vector<std::unique_ptr<xFerryFTPJob>> jobs, bool save = true);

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

    // The next job to upload: the first requeued one, else the first queued one; 0 for none.
    JobId NextJob() const;

    // Runs fn on every job in list order, under the lock.
    void VisitJobs(const std::function<void(const JobPtr&)>& fn) const;
    // Runs fn on the job under the lock.
    void Modify(const JobPtr& job, const std::function<void(xFerryFTPJob&)>& fn);
    // Notes that this program's transfer of the job has begun (saved when save is set),
    // and that no other job for the same device and destination may continue its own.
    void MarkStarted(const JobPtr& job, std::uint64_t size, std::int64_t modTime, bool save);

    // Writes the unfinished jobs to the task file now (sync also flushes it to the disk).
    void Save(bool sync = true);

    // Removes every job without saving (tests and program exit).
    void Clear();

private:
    using Order = std::list<JobPtr>;

    static bool IsSaved(JobState state) { return state != JOB_DONE && state != JOB_CLEARED; }
    // A change of the saved jobs: saved at once, or by the saver thread when it runs.
    void Changed(bool sync);
    void FlushPendingSave();

    mutable std::mutex m_mutex;
    Order m_jobs;
    std::unordered_map<JobId, Order::iterator> m_index;
    JobId m_lastId = 0;

    std::mutex m_saveMutex; // taken before m_mutex, so saves are written in order
    xFerryTaskFile* m_taskFile = nullptr;

    std::thread m_saver;
    std::mutex m_pendingMutex;
    std::condition_variable m_pendingWake;
    bool m_pending = false, m_pendingSync = false, m_saverStop = false;
};

// The program's one job list.
extern xFerryFTPList FTPJobList;
