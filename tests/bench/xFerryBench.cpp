// Drives the xFerry upload engine for scripts/bench-xferry: uploads every file of a
// folder as one job each, with the task file saved as the program saves it, and reports
// the time; or queues N jobs and reports memory.
//   xferry_bench upload PORT LOCAL_DIR REMOTE_DIR TASK_FILE
//   xferry_bench queue N TASK_FILE
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <fstream>
#include <string>
#include <unordered_set>
#include <vector>

#include <wx/init.h>
#include <wx/log.h>
#include <wx/socket.h>

#include "ProcessStatus.h"
#include "xFerryFTPList.h"
#include "xFerryTaskFile.h"
#include "xFerryUploader.h"

namespace {

using Clock = std::chrono::steady_clock;

int Upload(int port, const std::string& localDir, const std::string& remoteDir,
           const std::string& taskPath)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(localDir))
        if (entry.is_regular_file())
            names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());

    xFerryTaskFile taskFile(wxString::FromUTF8(taskPath));
    xFerryFTPList list;
    list.SetTaskFile(&taskFile);
    std::vector<std::unique_ptr<xFerryFTPJob>> jobs;
    std::uint64_t bytes = 0;
    // Another server's login may be given in the environment (FERRY_USER, FERRY_PASSWORD).
    const auto login = std::make_shared<const xFerryLogin>(xFerryLogin{
        "127.0.0.1", port, std::getenv("FERRY_USER") ? std::getenv("FERRY_USER") : "hdk",
        std::getenv("FERRY_PASSWORD") ? std::getenv("FERRY_PASSWORD") : "secret"});
    xFerryJobFolders folders;
    for (const std::string& name : names) {
        auto job = std::make_unique<xFerryFTPJob>();
        job->SetLocalPath(wxString::FromUTF8(localDir + "/" + name), &folders);
        job->m_total = std::filesystem::file_size(localDir + "/" + name);
        bytes += job->m_total;
        job->SetDestination(wxString::FromUTF8(remoteDir + "/" + name), &folders);
        job->SetLogin(login);
        jobs.push_back(std::move(job));
    }
    list.AppendAll(std::move(jobs));

    // Saved as the program saves: by the list's own thread, moments after a change.
    list.SetBackgroundSaves(true);

    xFerryUploader uploader(list);
    // When each job ends, to tell the usual time a file takes from rare stalls; the
    // worker's notifications say when, so the list is never polled under its lock.
    std::mutex endsMutex;
    std::condition_variable allEnded;
    std::vector<Clock::time_point> ends;
    std::unordered_set<JobId> ended;
    size_t done = 0, failed = 0;
    uploader.SetObserver([&](JobId id) {
        const int state = list.GetState(id);
        if (state != JOB_DONE && state != JOB_STOPPED)
            return;
        std::lock_guard<std::mutex> lock(endsMutex);
        if (!ended.insert(id).second)
            return;
        if (state == JOB_DONE) {
            ++done;
            ends.push_back(Clock::now());
        } else {
            ++failed;
        }
        if (ended.size() == names.size())
            allEnded.notify_one();
    });
    const auto start = Clock::now();
    uploader.StartThread();
    {
        std::unique_lock<std::mutex> lock(endsMutex);
        allEnded.wait(lock, [&] { return ended.size() == names.size(); });
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    uploader.StopThread();
    list.SetBackgroundSaves(false);
    list.SetTaskFile(nullptr);
    std::vector<double> gaps;
    for (size_t i = 1; i < ends.size(); ++i)
        gaps.push_back(std::chrono::duration<double, std::milli>(ends[i] - ends[i - 1]).count());
    std::sort(gaps.begin(), gaps.end());
    const double median = gaps.empty() ? 0 : gaps[gaps.size() / 2];
    const long stalls = std::count_if(gaps.begin(), gaps.end(), [](double ms) { return ms > 500; });
    std::printf("files=%zu done=%zu bytes=%llu seconds=%.3f median_ms=%.3f stalls=%ld\n",
                names.size(), done, static_cast<unsigned long long>(bytes), seconds, median,
                stalls);
    return failed == 0 ? 0 : 1;
}

int Queue(long count, const std::string& taskPath)
{
    const long before = StatusKb("VmRSS:");
    xFerryTaskFile taskFile(wxString::FromUTF8(taskPath));
    xFerryFTPList list;
    list.SetTaskFile(&taskFile);
    std::vector<std::unique_ptr<xFerryFTPJob>> jobs;
    // A closed port on this machine: a program that loads these jobs fails them at once.
    const auto login =
        std::make_shared<const xFerryLogin>(xFerryLogin{"127.0.0.1", 1, "someone", "secret"});
    xFerryJobFolders folders; // as the planner shares them
    for (long i = 0; i < count; ++i) {
        // Paths of a usual length: a music folder several levels down.
        auto job = std::make_unique<xFerryFTPJob>();
        job->SetLocalPath(wxString::Format("/home/someone/Music/Some Performer/Some Album Title "
                                           "(2011)/%02ld - Track title number %ld.mp3",
                                           i % 100, i),
                          &folders);
        job->SetDestination(
            wxString::Format(
                "/music/Some Performer/Some Album Title (2011)/%02ld - Track title number %ld.mp3",
                i % 100, i),
            &folders);
        job->SetLogin(login);
        job->m_total = 5000000;
        jobs.push_back(std::move(job));
    }
    const auto start = Clock::now();
    list.AppendAll(std::move(jobs));
    const double saveSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    // A later save (a click that removes or retries a job): the saved forms are made.
    const auto again = Clock::now();
    list.Save();
    const double resaveSeconds = std::chrono::duration<double>(Clock::now() - again).count();
    const long after = StatusKb("VmRSS:");
    const long peak = StatusKb("VmHWM:");
    list.SetTaskFile(nullptr);
    list.Clear();
    // What a start-up with these saved jobs costs: reading them back.
    const auto loadStart = Clock::now();
    auto loaded = taskFile.Load();
    const double loadSeconds = std::chrono::duration<double>(Clock::now() - loadStart).count();
    const long peakAfterLoad = StatusKb("VmHWM:");
    std::printf("jobs=%ld rss_before_kb=%ld rss_after_kb=%ld peak_rss_kb=%ld per_job_kb=%.2f "
                "task_file_bytes=%llu first_save_seconds=%.3f resave_seconds=%.3f loaded=%zu "
                "load_seconds=%.3f "
                "peak_rss_after_load_kb=%ld\n",
                count, before, after, peak, static_cast<double>(after - before) / count,
                static_cast<unsigned long long>(std::filesystem::file_size(taskPath)), saveSeconds,
                resaveSeconds, loaded.size(), loadSeconds, peakAfterLoad);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    wxInitializer init(argc, argv);
    if (!init.IsOk())
        return 2;
    delete wxLog::SetActiveTarget(new wxLogStderr);
    wxLog::SetLogLevel(wxLOG_Warning);
    wxSocketBase::Initialize();
    if (argc == 6 && std::strcmp(argv[1], "upload") == 0)
        return Upload(std::atoi(argv[2]), argv[3], argv[4], argv[5]);
    if (argc == 4 && std::strcmp(argv[1], "queue") == 0)
        return Queue(std::atol(argv[2]), argv[3]);
    std::fprintf(
        stderr,
        "usage: xferry_bench upload PORT LOCAL_DIR REMOTE_DIR TASK_FILE | queue N TASK_FILE\n");
    return 2;
}
