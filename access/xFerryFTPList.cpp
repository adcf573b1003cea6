// The importer's shared job list.
#include "xFerryFTPList.h"

#include "xFerryTaskFile.h"

xFerryFTPList FTPJobList;

xFerryFTPList::~xFerryFTPList()
{
    SetBackgroundSaves(false);
}

void xFerryFTPList::SetTaskFile(xFerryTaskFile* file)
{
    // A change not yet written goes to the file it was made for.
    FlushPendingSave();
    std::lock_guard<std::mutex> save(m_saveMutex);
    m_taskFile = file;
}

void xFerryFTPList::SetBackgroundSaves(bool on)
{
    if (on == m_saver.joinable())
        return;
    if (on) {
        m_saverStop = false;
        m_saver = std::thread([this] {
            std::unique_lock<std::mutex> lock(m_pendingMutex);
            for (;;) {
                m_pendingWake.wait(lock, [this] { return m_pending || m_saverStop; });
                if (!m_pending)
                    return;
                const bool sync = m_pendingSync;
                m_pending = m_pendingSync = false;
                lock.unlock();
                Save(sync);
                lock.lock();
            }
        });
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

void xFerryFTPList::FlushPendingSave()
{
    bool pending, sync;
    {
        std::lock_guard<std::mutex> lock(m_pendingMutex);
        pending = m_pending;
        sync = m_pendingSync;
        m_pending = m_pendingSync = false;
    }
    if (pending)
        Save(sync);
}

void xFerryFTPList::Changed(bool sync)
{
    if (!m_saver.joinable()) {
        Save(sync);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_pendingMutex);
        m_pending = true;
        m_pendingSync = m_pendingSync || sync;
    }
    m_pendingWake.notify_one();
}

JobId xFerryFTPList::Append(std::unique_ptr<xFerryFTPJob> job)
{
    std::vector<std::unique_ptr<xFerryFTPJob>> one;
    one.push_back(std::move(job));
    return AppendAll(std::move(one)).front();
}

std::vector<JobId> xFerryFTPList::AppendAll(std::vector<std::unique_ptr<xFerryFTPJob>> jobs,
                                            bool save)
{
    std::vector<JobId> ids;
    ids.reserve(jobs.size());
    // Their saved form is made before they are shared, not under the lock.
    for (const auto& job : jobs)
        xFerryTaskFile::TaskWriter::Prepare(*job);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (auto& job : jobs) {
            job->m_id = ++m_lastId;
            ids.push_back(job->m_id);
            m_jobs.push_back(JobPtr(std::move(job)));
            m_index[ids.back()] = std::prev(m_jobs.end());
        }
    }
    if (save)
        Changed(true);
    return ids;
}

xFerryFTPList::JobPtr xFerryFTPList::Remove(JobId id, int* stateAtRemoval)
{
    JobPtr job;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_index.find(id);
        if (it == m_index.end())
            return nullptr;
        job = *it->second;
        if (stateAtRemoval)
            *stateAtRemoval = job->m_state;
        m_jobs.erase(it->second);
        m_index.erase(it);
    }
    Changed(true);
    return job;
}

std::vector<xFerryFTPList::JobPtr> xFerryFTPList::RemoveFinished()
{
    std::vector<JobPtr> removed;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (auto it = m_jobs.begin(); it != m_jobs.end();) {
            if (IsSaved((*it)->m_state)) {
                ++it;
                continue;
            }
            removed.push_back(*it);
            m_index.erase((*it)->m_id);
            it = m_jobs.erase(it);
        }
    }
    // Finished jobs are not in the task file, so it stays as it is.
    return removed;
}

xFerryFTPList::JobPtr xFerryFTPList::Find(JobId id) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_index.find(id);
    return it == m_index.end() ? nullptr : *it->second;
}

size_t xFerryFTPList::Count() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_jobs.size();
}

std::vector<xFerryFTPList::JobPtr> xFerryFTPList::Jobs() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return std::vector<JobPtr>(m_jobs.begin(), m_jobs.end());
}

int xFerryFTPList::GetState(JobId id) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_index.find(id);
    return it == m_index.end() ? -1 : (*it->second)->m_state;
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
        changesFile = IsSaved(job->m_state) != IsSaved(state) && m_index.count(job->m_id);
        job->m_state = state;
        job->m_fault = fault;
    }
    if (changesFile)
        Changed(false);
    return true;
}

bool xFerryFTPList::Claim(const JobPtr& job)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!job || !m_index.count(job->m_id))
        return false;
    job->m_state = JOB_TRANSFERRING;
    job->m_fault = FAULT_NONE;
    return true;
}

bool xFerryFTPList::ChangeState(JobId id, JobState from, JobState to)
{
    bool changesFile;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_index.find(id);
        if (it == m_index.end() || (*it->second)->m_state != from)
            return false;
        changesFile = IsSaved(from) != IsSaved(to);
        (*it->second)->m_state = to;
        (*it->second)->m_fault = FAULT_NONE;
    }
    if (changesFile)
        Changed(true);
    return true;
}

JobId xFerryFTPList::NextJob() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const JobPtr& job : m_jobs)
        if (job->m_state == JOB_REQUEUED)
            return job->m_id;
    for (const JobPtr& job : m_jobs)
        if (job->m_state == JOB_QUEUED)
            return job->m_id;
    return 0;
}

void xFerryFTPList::VisitJobs(const std::function<void(const JobPtr&)>& fn) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const JobPtr& job : m_jobs)
        fn(job);
}

void xFerryFTPList::Modify(const JobPtr& job, const std::function<void(xFerryFTPJob&)>& fn)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    fn(*job);
}

void xFerryFTPList::MarkStarted(const JobPtr& job, std::uint64_t size, std::int64_t modTime,
                                bool save)
{
    bool marked = false, unmarked = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The remote file now holds this job's bytes: another job for the same name may
        // no longer continue it, or it would splice its own tail onto this job's head.
        for (const JobPtr& other : m_jobs) {
            if (other != job && other->m_started && other->m_ip == job->m_ip &&
                other->m_destination == job->m_destination) {
                other->m_started = false;
                other->m_taskText.reset();
                unmarked = true;
            }
        }
        if (!job->m_started || job->m_startedSize != size || job->m_startedTime != modTime) {
            job->m_started = true;
            job->m_startedSize = size;
            job->m_startedTime = modTime;
            job->m_taskText.reset();
            marked = true;
        }
    }
    if (unmarked || (marked && save))
        Changed(false);
}

void xFerryFTPList::Save(bool sync)
{
    std::lock_guard<std::mutex> save(m_saveMutex);
    if (!m_taskFile)
        return;
    {
        // This save writes every change made so far: one waiting is served by it.
        std::lock_guard<std::mutex> lock(m_pendingMutex);
        if (sync || !m_pendingSync)
            m_pending = m_pendingSync = false;
    }
    // Under the lock only the jobs' saved forms are taken (made anew only for a job
    // changed since); the file is put together and written after letting go, so a long
    // list never holds up the worker or the GUI thread.
    std::vector<std::shared_ptr<const std::string>> keys;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        keys.reserve(m_jobs.size());
        for (const JobPtr& job : m_jobs) {
            if (IsSaved(job->m_state)) {
                xFerryTaskFile::TaskWriter::Prepare(*job);
                keys.push_back(job->m_taskText);
            }
        }
    }
    size_t size = 32;
    for (const auto& k : keys)
        size += k->size() + 24;
    std::string text;
    text.reserve(size);
    xFerryTaskFile::TaskWriter writer(text);
    for (const auto& k : keys)
        writer.AddKeys(*k);
    writer.Finish();
    m_taskFile->Write(text, sync);
}

void xFerryFTPList::Clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_jobs.clear();
    m_index.clear();
}
