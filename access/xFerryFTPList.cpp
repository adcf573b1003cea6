// The importer's shared job list.
#include "xFerryFTPList.h"

#include <algorithm>
#include <cstring>

#include <wx/log.h>

#include "FileNameBytes.h"
#include "OwnFile.h"
#include "xFerryTaskFile.h"

// The one list the importer's threads share; m_mutex guards the jobs and their indexes,
// m_saveMutex the task file pointer and the failure observer.
xFerryFTPList FTPJobList;

xFerryFTPList::~xFerryFTPList()
{
    // Stops and joins a running saver thread and writes what it left pending, before the members
    // it uses are destroyed.
    SetBackgroundSaves(false);
}

// m_saveMutex keeps a Save already running from seeing the pointer change in the middle of its
// write.
void xFerryFTPList::SetTaskFile(xFerryTaskFile* file)
{
    // A change not yet written goes to the file it was made for.
    FlushPendingSave();
    std::lock_guard<std::mutex> save(m_saveMutex);
    m_taskFile = file;
}

void xFerryFTPList::SetSaveFailureObserver(std::function<void(const wxString&)> observer)
{
    std::lock_guard<std::mutex> save(m_saveMutex);
    m_saveFailed = std::move(observer);
}

void xFerryFTPList::SetBackgroundSaves(bool on)
{
    // A joinable thread means the saver runs, so asking for the state it already has does nothing.
    if (on == m_saver.joinable())
        return;
    if (on) {
        m_saverStop = false;
        m_saver = std::thread([this] { RunSaver(); });
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_pendingMutex);
        m_saverStop = true;
    }
    m_pendingWake.notify_all();
    m_saver.join();
    FlushPendingSave();
}

void xFerryFTPList::RunSaver()
{
    // The saver holds m_pendingMutex except while Save runs, so Changed can mark new work while a
    // write is under way.
    std::unique_lock<std::mutex> lock(m_pendingMutex);
    for (;;) {
        m_pendingWake.wait(lock, [this] { return m_pending || m_saverStop; });
        // Changes that come during the gap join the next write; a stop leaves what is
        // pending to whoever stops the saver.
        m_pendingWake.wait_until(lock, m_nextSave, [this] { return m_saverStop; });
        if (m_saverStop)
            return;
        if (!m_pending)
            continue; // written meanwhile by a save of its own
        m_pending = false;
        lock.unlock();
        const auto start = std::chrono::steady_clock::now();
        Save();
        const auto end = std::chrono::steady_clock::now();
        lock.lock();
        // The next write waits at least SAVE_GAP or nine times this one's length: a save that took
        // 1 s holds the next back 9 s, so writing takes at most about a tenth of the time.
        m_nextSave =
            end + std::max<std::chrono::steady_clock::duration>(SAVE_GAP, 9 * (end - start));
    }
}

// Takes the pending flag and writes on the calling thread, so the change does not wait out the
// saver's gap.
void xFerryFTPList::FlushPendingSave()
{
    bool pending;
    {
        std::lock_guard<std::mutex> lock(m_pendingMutex);
        pending = m_pending;
        m_pending = false;
    }
    if (pending)
        Save();
}

// Without a saver thread the write happens at once on the caller's thread.
void xFerryFTPList::Changed()
{
    if (!m_saver.joinable()) {
        Save();
        return;
    }
    bool wake;
    {
        std::lock_guard<std::mutex> lock(m_pendingMutex);
        // A saver that knows of a change already waits for its moment: not woken again.
        wake = !m_pending;
        m_pending = true;
    }
    if (wake)
        m_pendingWake.notify_one();
}

// The address and destination are joined with a "\n" so the two parts cannot run together;
// different files can still share a key, so lookups that need the same file also check
// SameRemoteFile.
size_t xFerryFTPList::StartedKey(const xFerryFTPJob& job)
{
    return std::hash<std::string>()(NameToBytes(job.Login().ip) + '\n' + job.DestinationBytes());
}

// Only the address and path count: another port or account on the same address is treated as the
// same remote file.
bool xFerryFTPList::SameRemoteFile(const xFerryFTPJob& a, const xFerryFTPJob& b)
{
    return a.Login().ip == b.Login().ip && a.DestinationBytes() == b.DestinationBytes();
}

// Binary search: m_jobs stays in ascending id order, since ids grow with each append and removals
// keep the order. Gives the first job whose id is at least id.
xFerryFTPList::Order::const_iterator xFerryFTPList::From(JobId id) const
{
    return std::lower_bound(m_jobs.begin(), m_jobs.end(), id,
                            [](const JobPtr& job, JobId from) { return job->m_id < from; });
}

xFerryFTPList::Order::const_iterator xFerryFTPList::At(JobId id) const
{
    auto it = From(id);
    return it != m_jobs.end() && (*it)->m_id == id ? it : m_jobs.end();
}

// True only for this very object, so a job taken out by Remove but still held elsewhere counts as
// not listed.
bool xFerryFTPList::Listed(const xFerryFTPJob& job) const
{
    auto it = At(job.m_id);
    return it != m_jobs.end() && it->get() == &job;
}

// Counts a new job as if it left the cleared, unstarted state, so Track enters it in the requeued
// set, the started map and the queued mark as its fields say.
void xFerryFTPList::Index(const xFerryFTPJob& job)
{
    Track(job, JOB_CLEARED, false);
}

// The queued mark may still hold this id; From searches by value, so it passes over the missing
// job.
void xFerryFTPList::Unindex(const xFerryFTPJob& job)
{
    m_requeued.erase(job.m_id);
    if (job.m_started)
        ForgetStarted(StartedKey(job), job.m_id);
}

// Erases only the entry of this id: other jobs with the same key keep theirs.
void xFerryFTPList::ForgetStarted(size_t key, JobId id)
{
    auto range = m_started.equal_range(key);
    for (auto it = range.first; it != range.second; ++it) {
        if (it->second == id) {
            m_started.erase(it);
            return;
        }
    }
}

void xFerryFTPList::Track(const xFerryFTPJob& job, JobState oldState, bool oldStarted)
{
    if (job.m_state != oldState) {
        // The row count changes only when a job enters or leaves JOB_CLEARED, which has no row.
        if ((job.m_state == JOB_CLEARED) != (oldState == JOB_CLEARED))
            ++m_rowsVersion;
        if (oldState == JOB_REQUEUED)
            m_requeued.erase(job.m_id);
        if (job.m_state == JOB_REQUEUED)
            m_requeued.insert(job.m_id);
        // The mark only moves back here; NextJob moves it forward past jobs no longer queued.
        if (job.m_state == JOB_QUEUED)
            m_queuedFrom = std::min(m_queuedFrom, job.m_id);
    }
    if (job.m_started != oldStarted) {
        m_dirty = true;
        if (job.m_started)
            m_started.emplace(StartedKey(job), job.m_id);
        else
            ForgetStarted(StartedKey(job), job.m_id);
    }
}

JobId xFerryFTPList::Append(std::unique_ptr<xFerryFTPJob> job)
{
    std::vector<std::unique_ptr<xFerryFTPJob>> one;
    one.push_back(std::move(job));
    return AppendAll(std::move(one)).front();
}

std::vector<JobId> xFerryFTPList::AppendAll(std::vector<std::unique_ptr<xFerryFTPJob>> jobs,
                                            bool save, Refused* refused)
{
    std::vector<JobId> ids;
    ids.reserve(jobs.size());
    // The room each job may take in the file, the jobs of one login formatted once.
    std::vector<size_t> room;
    room.reserve(jobs.size());
    // Whether each job's lines can be read back; a job read from the file was.
    std::vector<char> fits(jobs.size(), 1);
    // Sizes are worked out before the lock is taken; linesFit is only checked when there is
    // somewhere to put jobs that fail it.
    xFerryTaskFile::TaskWriter sizer;
    for (size_t i = 0; i < jobs.size(); ++i) {
        bool linesFit = true;
        room.push_back(sizer.MaxSize(*jobs[i], refused ? &linesFit : nullptr));
        fits[i] = linesFit;
    }
    // Each record moves into one allocation with its share count.
    std::vector<JobPtr> shared;
    shared.reserve(jobs.size());
    for (auto& job : jobs) {
        shared.push_back(std::make_shared<xFerryFTPJob>(std::move(*job)));
        job.reset();
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_jobs.reserve(m_jobs.size() + shared.size());
        // The room jobs may take, keeping space for what the writer adds when it finishes the
        // file.
        const size_t bound = xFerryTaskFile::s_maxSize - xFerryTaskFile::TaskWriter::MAX_FINISH;
        for (size_t i = 0; i < shared.size(); ++i) {
            if (refused && !fits[i]) {
                refused->unreadable.push_back(
                    std::make_unique<xFerryFTPJob>(std::move(*shared[i])));
                continue;
            }
            // m_fileRoom is tested against the bound first so that bound - m_fileRoom cannot wrap
            // below zero. Once one job does not fit, it and every later one are handed back in
            // order, so the list never keeps a later job without an earlier one.
            if (refused && (m_fileRoom > bound || room[i] > bound - m_fileRoom)) {
                for (; i < shared.size(); ++i)
                    refused->overflow.push_back(
                        std::make_unique<xFerryFTPJob>(std::move(*shared[i])));
                break;
            }
            JobPtr& job = shared[i];
            m_fileRoom += room[i];
            // Ids grow by one per job added and are never reused, which keeps m_jobs sorted for
            // From.
            job->m_id = ++m_lastId;
            ids.push_back(job->m_id);
            Index(*job);
            m_jobs.push_back(std::move(job));
        }
        if (!ids.empty())
            ++m_rowsVersion;
        m_dirty = true;
    }
    if (save)
        Changed();
    return ids;
}

// The job stays alive for holders of its pointer; stateAtRemoval gets its state as read under the
// lock when it was taken out.
xFerryFTPList::JobPtr xFerryFTPList::Remove(JobId id, int* stateAtRemoval)
{
    JobPtr job;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = At(id);
        if (it == m_jobs.end())
            return nullptr;
        job = *it;
        if (stateAtRemoval)
            *stateAtRemoval = job->m_state;
        Unindex(*job);
        m_fileRoom -= xFerryTaskFile::TaskWriter().MaxSize(*job);
        m_jobs.erase(it);
        ++m_rowsVersion;
        m_dirty = true;
    }
    Changed();
    return job;
}

std::vector<xFerryFTPList::JobPtr> xFerryFTPList::RemoveFinished()
{
    std::vector<JobPtr> removed;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // stable_partition moves the jobs whose state IsSaved rejects to the end, keeping the rest
        // in order and so their ids sorted.
        auto kept = std::stable_partition(m_jobs.begin(), m_jobs.end(),
                                          [](const JobPtr& job) { return IsSaved(job->m_state); });
        xFerryTaskFile::TaskWriter sizer;
        for (auto it = kept; it != m_jobs.end(); ++it) {
            Unindex(**it);
            m_fileRoom -= sizer.MaxSize(**it);
            removed.push_back(std::move(*it));
        }
        m_jobs.erase(kept, m_jobs.end());
        if (!removed.empty())
            ++m_rowsVersion;
    }
    // Finished jobs are not in the task file, so it stays as it is.
    return removed;
}

xFerryFTPList::JobPtr xFerryFTPList::Find(JobId id) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = At(id);
    return it == m_jobs.end() ? nullptr : *it;
}

size_t xFerryFTPList::Count() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_jobs.size();
}

std::uint64_t xFerryFTPList::RowsVersion() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_rowsVersion;
}

std::vector<xFerryFTPList::JobPtr> xFerryFTPList::Jobs() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_jobs;
}

int xFerryFTPList::GetState(JobId id) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = At(id);
    return it == m_jobs.end() ? -1 : (*it)->m_state;
}

bool xFerryFTPList::SetState(JobId id, JobState state, JobFault fault)
{
    return SetState(Find(id), state, fault);
}

bool xFerryFTPList::SetState(const JobPtr& job, JobState state, JobFault fault)
{
    if (!job)
        return false;
    bool changesFile;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const JobState old = job->m_state;
        const bool listed = Listed(*job);
        // A job no longer in the list only changes its own fields: the indexes and the file are
        // left as they are.
        changesFile = IsSaved(old) != IsSaved(state) && listed;
        job->m_state = state;
        job->m_fault = fault;
        if (listed)
            Track(*job, old, job->m_started);
        m_dirty = m_dirty || changesFile;
    }
    if (changesFile)
        Changed();
    return true;
}

// Makes the job transferring and clears its fault; false when it was removed meanwhile. No save is
// scheduled here.
bool xFerryFTPList::Claim(const JobPtr& job)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!job || !Listed(*job))
        return false;
    const JobState old = job->m_state;
    job->m_state = JOB_TRANSFERRING;
    job->m_fault = FAULT_NONE;
    Track(*job, old, job->m_started);
    return true;
}

// Changes the state only if it is still from, so a change made by another thread in between is not
// overwritten.
bool xFerryFTPList::ChangeState(JobId id, JobState from, JobState to)
{
    bool changesFile;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = At(id);
        if (it == m_jobs.end() || (*it)->m_state != from)
            return false;
        xFerryFTPJob& job = **it;
        changesFile = IsSaved(from) != IsSaved(to);
        job.m_state = to;
        job.m_fault = FAULT_NONE;
        Track(job, from, job.m_started);
        m_dirty = m_dirty || changesFile;
    }
    if (changesFile)
        Changed();
    return true;
}

// Only a running transfer or one stopped with FAULT_CONNECT becomes paused; a job stopped for any
// other fault keeps it and gives false.
bool xFerryFTPList::MarkPaused(JobId id)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = At(id);
    if (it == m_jobs.end())
        return false;
    xFerryFTPJob& job = **it;
    // The stop ends a transfer as a lost connection; one never ended is paused as well.
    const bool cut = (job.m_state == JOB_STOPPED && job.m_fault == FAULT_CONNECT) ||
                     job.m_state == JOB_TRANSFERRING;
    if (!cut)
        return false;
    const JobState old = job.m_state;
    job.m_state = JOB_STOPPED;
    job.m_fault = FAULT_PAUSED;
    Track(job, old, job.m_started);
    return true;
}

// Requeued jobs come first, the first id the set holds; m_queuedFrom only caches where the scan of
// queued jobs may start.
JobId xFerryFTPList::NextJob() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_requeued.empty())
        return *m_requeued.begin();
    // Every job before the mark has left the queued state, so each job is passed over
    // once, not once for every job taken after it.
    for (auto it = From(m_queuedFrom); it != m_jobs.end(); ++it) {
        if ((*it)->m_state == JOB_QUEUED) {
            m_queuedFrom = (*it)->m_id;
            return m_queuedFrom;
        }
    }
    // With no queued job the mark goes past the last id, so later scans start at the end until
    // Track lowers it.
    m_queuedFrom = m_lastId + 1;
    return 0;
}

void xFerryFTPList::VisitJobs(const std::function<void(const JobPtr&)>& fn) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const JobPtr& job : m_jobs)
        fn(job);
}

// fn runs under m_mutex, so it must not call methods of this list that lock it. The state and
// started flag from before are compared with those after so the indexes follow the change.
void xFerryFTPList::Modify(const JobPtr& job, const std::function<void(xFerryFTPJob&)>& fn)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const JobState state = job->m_state;
    const bool started = job->m_started;
    fn(*job);
    if (Listed(*job))
        Track(*job, state, started);
}

// save only decides whether a change of this job's own mark is written; unmarking other jobs or
// dropping leftovers is always scheduled.
void xFerryFTPList::MarkStarted(const JobPtr& job, std::uint64_t size, std::int64_t modTime,
                                bool save, bool temporary)
{
    bool marked = false, unmarked = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The remote file now holds this job's bytes: another job for the same name may
        // no longer continue it, or it would splice its own tail onto this job's head.
        std::vector<xFerryFTPJob*> others;
        // Other jobs are collected first, because Track erases from m_started and would invalidate
        // the range being walked.
        auto range = m_started.equal_range(StartedKey(*job));
        for (auto it = range.first; it != range.second; ++it) {
            auto other = At(it->second);
            if (other != m_jobs.end() && *other != job && SameRemoteFile(**other, *job))
                others.push_back(other->get());
        }
        for (xFerryFTPJob* other : others) {
            other->m_started = false;
            // Passing true as the old flag makes Track remove the job's m_started entry and set
            // m_dirty.
            Track(*other, other->m_state, true);
            unmarked = true;
        }
        // Nor is a removed job's copy there left to be deleted: it is this job's own now.
        if (temporary)
            unmarked = ForgetLeftovers(*job) || unmarked;
        job->m_renameCut = false;
        // Nothing is marked again when the job already holds the same size, time and temporary
        // flag.
        if (!job->m_started || job->m_startedSize != size || job->m_startedTime != modTime ||
            job->m_temporary != temporary) {
            const bool was = job->m_started;
            job->m_started = true;
            job->m_startedSize = size;
            job->m_startedTime = modTime;
            job->m_temporary = temporary;
            if (Listed(*job))
                Track(*job, job->m_state, was);
            m_dirty = true;
            marked = true;
        }
    }
    if (unmarked || (marked && save))
        Changed();
}

void xFerryFTPList::Save()
{
    // One save runs at a time, whether from the saver thread or a caller.
    std::lock_guard<std::mutex> save(m_saveMutex);
    if (!m_taskFile)
        return;
    {
        // This save writes every change made so far: one waiting is served by it.
        std::lock_guard<std::mutex> lock(m_pendingMutex);
        m_pending = false;
    }
    // The saved form is made now, a slice of jobs at a time under the lock and written
    // out after letting go, so a long list neither holds up the worker or the GUI
    // thread for long nor needs the whole file's text in memory.
    OwnFile::Replacement file(NameToBytes(m_taskFile->GetPath()));
    std::string text;
    xFerryTaskFile::TaskWriter writer(text);
    JobId next = 0;
    for (bool more = true; more;) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // m_dirty is cleared at the first slice; a change made later, even between slices,
            // sets it again so SaveIfChanged writes once more.
            if (next == 0)
                m_dirty = false;
            // Resumes at the id where the last slice stopped: jobs removed meanwhile are passed
            // over, and jobs appended meanwhile, having higher ids, are still written.
            auto it = From(next);
            for (size_t n = 0; it != m_jobs.end() && n < SAVE_SLICE; ++it, ++n)
                if (IsSaved((*it)->m_state))
                    writer.Add(**it);
            more = it != m_jobs.end();
            if (more)
                next = (*it)->m_id;
            else
                for (const xFerryLeftover& leftover : m_leftovers)
                    writer.Add(leftover);
        }
        file.Append(text);
        text.clear();
    }
    writer.Finish();
    file.Append(text);
    // A failed commit marks the list dirty again so a later SaveIfChanged tries once more; the
    // error code is shown through strerror.
    if (const int error = file.Commit()) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_dirty = true;
        }
        const wxString reason(std::strerror(error), wxConvLocal);
        wxLogError("xFerry: the upload list cannot be saved to %s: %s.",
                   NameForDisplay(m_taskFile->GetPath()), reason);
        if (m_saveFailed)
            m_saveFailed(reason);
    }
}

void xFerryFTPList::SaveIfChanged()
{
    bool dirty;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        dirty = m_dirty;
    }
    if (dirty)
        Save();
}

void xFerryFTPList::MarkSaved()
{
    // Records the list as matching its file without writing anything.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_dirty = false;
}

void xFerryFTPList::AddLeftovers(std::vector<xFerryLeftover> leftovers, bool save)
{
    if (leftovers.empty())
        return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        xFerryTaskFile::TaskWriter sizer;
        for (xFerryLeftover& leftover : leftovers) {
            // Each leftover adds its room to m_fileRoom as jobs do, so later appends see less
            // space.
            m_fileRoom += sizer.MaxSize(leftover);
            m_leftovers.push_back(std::move(leftover));
        }
        m_dirty = true;
    }
    if (save)
        Changed();
}

bool xFerryFTPList::LeaveCopyOf(const JobPtr& removed)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Only a removed job that had begun a temporary copy and did not finish leaves one behind.
        const xFerryFTPJob& job = *removed;
        // A transfer done (and maybe cleared) renamed its copy into place.
        if (!job.m_started || !job.m_temporary || job.m_state == JOB_DONE ||
            job.m_state == JOB_CLEARED || Listed(job))
            return false;
        // A listed job still sending to a temporary file for the same remote file keeps using that
        // copy, so no leftover is recorded.
        auto range = m_started.equal_range(StartedKey(job));
        for (auto it = range.first; it != range.second; ++it) {
            auto other = At(it->second);
            if (other != m_jobs.end() && (*other)->m_temporary && SameRemoteFile(**other, job))
                return false;
        }
        // The started size goes with it: a rename whose answer was cut may leave a file of that
        // size in the destination's place.
        xFerryLeftover leftover{job.SharedLogin(), job.Destination(), job.m_renameCut,
                                job.m_startedSize};
        m_fileRoom += xFerryTaskFile::TaskWriter().MaxSize(leftover);
        m_leftovers.push_back(std::move(leftover));
        m_dirty = true;
    }
    Changed();
    return true;
}

// Called with m_mutex already held, from MarkStarted; it takes no lock itself. Matches by address
// and destination only, and removes every such leftover.
bool xFerryFTPList::ForgetLeftovers(const xFerryFTPJob& job)
{
    bool forgot = false;
    for (auto it = m_leftovers.begin(); it != m_leftovers.end();) {
        if (it->login->ip == job.Login().ip && it->destination == job.Destination()) {
            m_fileRoom -= xFerryTaskFile::TaskWriter().MaxSize(*it);
            it = m_leftovers.erase(it);
            forgot = true;
        } else {
            ++it;
        }
    }
    m_dirty = m_dirty || forgot;
    return forgot;
}

std::vector<xFerryLeftover> xFerryFTPList::Leftovers() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_leftovers;
}

void xFerryFTPList::DropLeftover(const xFerryLeftover& leftover)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it =
            std::find_if(m_leftovers.begin(), m_leftovers.end(), [&](const xFerryLeftover& l) {
                // shared_ptr equality compares pointers, so the leftover must come from
                // Leftovers() or share its login object.
                return l.login == leftover.login && l.destination == leftover.destination;
            });
        if (it == m_leftovers.end())
            return;
        m_fileRoom -= xFerryTaskFile::TaskWriter().MaxSize(*it);
        m_leftovers.erase(it);
        m_dirty = true;
    }
    Changed();
}

// m_lastId is kept so no id is handed out twice; nothing is saved here, the list is only marked
// dirty.
void xFerryFTPList::Clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_jobs.clear();
    m_leftovers.clear();
    m_fileRoom = 0;
    m_requeued.clear();
    m_started.clear();
    m_queuedFrom = m_lastId + 1;
    ++m_rowsVersion;
    m_dirty = true;
}
