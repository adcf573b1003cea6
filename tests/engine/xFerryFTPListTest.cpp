// The job list's indexes: the next job, the started marks and the rows stay what a walk
// over the whole list would give, whatever order the changes come in; a long list of
// failing jobs costs little per job; whole rewrites of the task file are spaced out.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <thread>

#include "FtpTestServer.h"
#include "xFerryFTPList.h"
#include "xFerryTaskFile.h"

using namespace hdktest;
using Clock = std::chrono::steady_clock;

namespace {

std::unique_ptr<xFerryFTPJob> Job(const wxString& ip, const wxString& destination,
                                  JobState state = JOB_QUEUED, bool started = false)
{
    auto job = std::make_unique<xFerryFTPJob>();
    job->SetLocalPath("/no/such/file");
    job->SetLogin(xFerryLogin{ip, 21, "hdk", "secret"});
    job->SetDestination(destination);
    job->m_state = state;
    job->m_started = started;
    return job;
}

// What a walk from the front gives: the first requeued job, else the first queued one.
JobId WalkForNextJob(const xFerryFTPList& list)
{
    JobId queued = 0;
    for (const auto& job : list.Jobs()) {
        if (job->m_state == JOB_REQUEUED)
            return job->m_id;
        if (job->m_state == JOB_QUEUED && queued == 0)
            queued = job->m_id;
    }
    return queued;
}

std::set<JobId> Rows(const xFerryFTPList& list)
{
    std::set<JobId> rows;
    for (const auto& job : list.Jobs())
        if (job->m_state != JOB_CLEARED)
            rows.insert(job->m_id);
    return rows;
}

TEST(FerryJobListIndexes, AgreeWithAWalkOverTheWholeListAfterEveryChange)
{
    const wxString ips[] = {"10.0.0.1", "10.0.0.2"};
    const wxString destinations[] = {"/pub/a", "/pub/b", "/pub/c"};
    const JobState states[] = {JOB_CLEARED,      JOB_DONE,    JOB_REQUEUED,
                               JOB_TRANSFERRING, JOB_STOPPED, JOB_QUEUED};
    for (unsigned seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        auto pick = [&](size_t n) { return static_cast<size_t>(random() % n); };
        xFerryFTPList list;
        std::vector<JobId> ids;
        auto anyJob = [&] { return list.Find(ids[pick(ids.size())]); };
        std::set<JobId> rows;
        std::uint64_t version = list.RowsVersion();
        xFerryFTPList::JobPtr marked;
        for (int step = 0; step < 400; ++step) {
            const size_t op = ids.empty() ? 0 : pick(8);
            if (op == 0) {
                std::vector<std::unique_ptr<xFerryFTPJob>> jobs;
                for (size_t k = pick(4) + 1; k > 0; --k)
                    jobs.push_back(
                        Job(ips[pick(2)], destinations[pick(3)], states[pick(6)], pick(2) == 0));
                for (JobId id : list.AppendAll(std::move(jobs)))
                    ids.push_back(id);
            } else if (op == 1) {
                list.SetState(ids[pick(ids.size())], states[pick(6)]);
            } else if (op == 2) {
                list.ChangeState(ids[pick(ids.size())], JOB_STOPPED, JOB_REQUEUED);
            } else if (op == 3) {
                list.Claim(anyJob());
            } else if (op == 4) {
                list.Remove(ids[pick(ids.size())]);
            } else if (op == 5 && pick(10) == 0) {
                list.RemoveFinished();
            } else if (op == 6) {
                marked = anyJob();
                if (marked)
                    list.MarkStarted(marked, 1, 1, false);
            } else if (auto job = anyJob()) {
                const JobState state = states[pick(6)];
                const bool started = pick(2) == 0;
                list.Modify(job, [&](xFerryFTPJob& j) {
                    j.m_state = state;
                    j.m_started = started;
                });
            }
            ASSERT_EQ(list.NextJob(), WalkForNextJob(list)) << "step " << step;
            if (Rows(list) != rows) {
                EXPECT_NE(list.RowsVersion(), version) << "step " << step;
                rows = Rows(list);
            }
            version = list.RowsVersion();
            // A job just marked started is the only one of its device and name that is.
            if (op == 6 && marked) {
                for (const auto& job : list.Jobs()) {
                    if (job != marked && job->Login().ip == marked->Login().ip &&
                        job->Destination() == marked->Destination()) {
                        EXPECT_FALSE(job->m_started) << "step " << step;
                    }
                }
                marked.reset();
            }
        }
    }
}

// Each job failing at once, as saved jobs whose files are gone do: the worker's round of
// choose, take, mark and fail must not walk the list for every job.
TEST(FerryJobListIndexes, TwoHundredThousandFailingJobsTakeLittleTimeEach)
{
    xFerryFTPList list;
    std::vector<std::unique_ptr<xFerryFTPJob>> jobs;
    for (int i = 0; i < 200000; ++i)
        jobs.push_back(Job("10.0.0.1", "/pub/f" + std::to_string(i)));
    list.AppendAll(std::move(jobs));
    const auto start = Clock::now();
    size_t taken = 0;
    for (JobId id = list.NextJob(); id != 0; id = list.NextJob()) {
        const auto job = list.Find(id);
        ASSERT_TRUE(list.Claim(job));
        list.MarkStarted(job, 1, 1, false);
        list.SetState(job, JOB_STOPPED, FAULT_LOCAL_FILE);
        ++taken;
    }
    EXPECT_EQ(taken, 200000u);
    // A walk from the front takes minutes here; the sanitizers' build needs a few seconds.
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(20));
}

// A pause marks the transfer the worker's stop cut off, whether the stop left it
// transferring or ended it as a lost connection; a job that finished, or failed for
// another reason, meanwhile keeps what happened to it.
TEST(FerryJobListPause, MarksOnlyTheTransferTheStopCutOff)
{
    const struct
    {
        const char* name;
        JobState state;
        JobFault fault;
        bool paused;
    } cases[] = {
        {"still transferring", JOB_TRANSFERRING, FAULT_NONE, true},
        {"ended as a lost connection", JOB_STOPPED, FAULT_CONNECT, true},
        {"finished meanwhile", JOB_DONE, FAULT_NONE, false},
        {"its file changed meanwhile", JOB_STOPPED, FAULT_CHANGED, false},
        {"waiting", JOB_QUEUED, FAULT_NONE, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        xFerryFTPList list;
        const JobId id = list.Append(Job("10.0.0.5", "/pub/a.txt", c.state));
        list.SetState(id, c.state, c.fault);
        EXPECT_EQ(list.MarkPaused(id), c.paused);
        JobState state = JOB_CLEARED;
        JobFault fault = FAULT_NONE;
        list.Modify(list.Find(id), [&](xFerryFTPJob& j) {
            state = j.m_state;
            fault = j.m_fault;
        });
        EXPECT_EQ(state, c.paused ? JOB_STOPPED : c.state);
        EXPECT_EQ(fault, c.paused ? FAULT_PAUSED : c.fault);
    }
}

// A list with a task file of its own in a folder of the test's own.
class FerryJobListFile : public testing::Test
{
protected:
    void SetUp() override { m_path = m_dir + "/FerryTask.conf"; }
    void TearDown() override
    {
        m_list.SetBackgroundSaves(false);
        m_list.SetTaskFile(nullptr);
        std::filesystem::remove_all(m_dir);
    }

    // count jobs, in the list already (save false: as if read from the file).
    std::vector<JobId> AddJobs(int count, bool save)
    {
        std::vector<std::unique_ptr<xFerryFTPJob>> jobs;
        for (int i = 0; i < count; ++i)
            jobs.push_back(Job("10.0.0.1", "/pub/f" + std::to_string(i)));
        const std::vector<JobId> ids = m_list.AppendAll(std::move(jobs), save);
        m_list.SetTaskFile(&m_file);
        return ids;
    }

    const std::string m_dir = MakeTempDir("listfile");
    std::string m_path;
    xFerryTaskFile m_file{wxString::FromUTF8(m_dir + "/FerryTask.conf")};
    xFerryFTPList m_list;
};

// While changes keep coming, the whole file is rewritten about once per gap; the first
// change is written moments later, and the last one when background saves stop.
TEST_F(FerryJobListFile, WholeRewritesOfTheTaskFileAreSpacedOut)
{
    const std::vector<JobId> ids = AddJobs(1000, true);
    m_list.SetBackgroundSaves(true);

    std::set<std::string> written; // the counts seen in the file
    auto look = [&] {
        const std::string text = ReadFile(m_path);
        const size_t at = text.find("Task_Num=");
        if (at != std::string::npos)
            written.insert(text.substr(at));
    };
    const auto start = Clock::now();
    size_t removed = 0;
    bool seenEarly = false;
    while (Clock::now() - start < xFerryFTPList::SAVE_GAP * 3 / 2) {
        m_list.Remove(ids[removed++]);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        look();
        seenEarly =
            seenEarly || (!written.empty() && Clock::now() - start < xFerryFTPList::SAVE_GAP / 2);
    }
    EXPECT_TRUE(seenEarly);
    EXPECT_GT(removed, 100u);
    EXPECT_LE(written.size(), 3u);

    m_list.SetBackgroundSaves(false);
    EXPECT_NE(ReadFile(m_path).find("Task_Num=" + std::to_string(1000 - removed) + "\n"),
              std::string::npos);
}

// The program's exit writes the task file only when it no longer holds the jobs as they
// are, so a long list read at start and left alone ends at once.
TEST_F(FerryJobListFile, AnUnchangedListIsNotWrittenAgain)
{
    const std::vector<JobId> ids = AddJobs(2, false);
    m_list.MarkSaved();
    WriteFile(m_path, "as read\n");

    // Progress and states that the file does not hold change nothing in it.
    m_list.Claim(m_list.Find(ids[0]));
    m_list.Modify(m_list.Find(ids[0]), [](xFerryFTPJob& j) { j.m_transferred = 10; });
    m_list.SetState(ids[0], JOB_STOPPED, FAULT_CONNECT);
    m_list.SaveIfChanged();
    EXPECT_EQ(ReadFile(m_path), "as read\n");

    m_list.MarkStarted(m_list.Find(ids[1]), 5, 6, false);
    m_list.SaveIfChanged();
    EXPECT_NE(ReadFile(m_path).find("Started=1\nStartedSize=5\nStartedTime=6\n"),
              std::string::npos);
}

} // namespace
