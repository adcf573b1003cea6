// The xFerry job page with a real upload worker and a real FTP server: rows, progress,
// pause, retry, clear, remove, cleanup, and jobs that come back after a restart.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>

#include <fcntl.h>
#include <unistd.h>

#include <wx/frame.h>
#include <wx/log.h>
#include <wx/panel.h>
#include <wx/stattext.h>

#include "FtpTestServer.h"
#include "GuiTest.h"
#include "HDKGauge.h"
#include "HDKPopWinWarning.h"
#include "Isolation.h"
#include "JobQueueButton.h"
#include "ScrollJobQueue.h"
#include "xFerryJobQueueDlg.h"

// After the program's headers: it defines BLOCK_SIZE.
#include <sys/mount.h>

using namespace hdktest;

namespace {

class JobPage : public FtpTestBed
{
protected:
    JobPage() : FtpTestBed("jobpage") {}

    void SetUp() override
    {
        FtpTestBed::SetUp();
        if (HasFatalFailure())
            return;
        OpenPage();
    }

    void TearDown() override
    {
        ClosePage();
        FtpTestBed::TearDown();
    }

    void OpenPage(const std::string& taskFile = "")
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, "jobs", wxPoint(20, 20), wxSize(749, 457),
                              wxBORDER_NONE);
        auto* body = new wxPanel(m_frame);
        m_page = new xFerryJobQueueDlg(body);
        m_page->SetSize(0, 53, 749, 404);
        m_page->UseTaskFile(
            wxString::FromUTF8(taskFile.empty() ? m_dir + "/FerryTask.conf" : taskFile));
        m_frame->Show();
        Pump(200);
    }

    // The program's exit: the page stops its worker and saves the unfinished jobs.
    void ClosePage()
    {
        // At once, not at the next idle time: the next page must not meet this one.
        delete m_frame;
        Pump(50);
        m_frame = nullptr;
        m_page = nullptr;
    }

    std::unique_ptr<xFerryFTPJob> Job(const std::string& name, const std::string& destination)
    {
        auto job = std::make_unique<xFerryFTPJob>();
        job->SetLocalPath(wxString::FromUTF8(m_local + "/" + name));
        job->SetDestination(wxString::FromUTF8(destination));
        job->SetLogin(xFerryLogin{"127.0.0.1", m_server->Port(), "hdk", "secret"});
        job->m_mediaType = GetMediaType(wxFileName(job->LocalPath()));
        return job;
    }

    int State(JobId id) { return m_page->GetUploader().GetList().GetState(id); }
    bool WaitState(JobId id, int state, int ms = 30000)
    {
        return WaitFor([&] { return State(id) == state; }, ms);
    }
    ScrollJobQueue* Rows() { return m_page->GetJobListView(); }

    wxFrame* m_frame = nullptr;
    xFerryJobQueueDlg* m_page = nullptr;
};

TEST_F(JobPage, PauseRetryClearRemoveAndCleanupFromTheRows)
{
    ASSERT_TRUE(m_server->Start());
    m_server->SetOptions({"--throttle", "1000000"});
    ASSERT_TRUE(m_server->Start(m_server->Port()));
    const std::string big = PatternBytes(40 * 1000 * 1000, 5);
    WriteFile(m_local + "/holiday.jpg", big);
    WriteFile(m_local + "/song.mp3", PatternBytes(70000, 6));
    const std::string longName(56, 'n');
    WriteFile(m_local + "/" + longName + ".txt", "text");

    std::vector<std::unique_ptr<xFerryFTPJob>> jobs;
    jobs.push_back(Job("holiday.jpg", "/pub/holiday.jpg"));
    jobs.push_back(Job("song.mp3", "/pub/music/song.mp3"));
    jobs.push_back(Job(longName + ".txt", "/pub/" + longName + ".txt"));
    jobs.push_back(Job("gone.avi", "/pub/gone.avi"));
    jobs.push_back(Job("song.mp3", "/pub/refused/song.mp3"));
    jobs.back()->SetLogin(xFerryLogin{"127.0.0.1", m_server->Port(), "nobody", "wrong"});
    const std::vector<JobId> ids = m_page->AddJobs(std::move(jobs));
    const JobId photo = ids[0], song = ids[1], text = ids[2], gone = ids[3], refused = ids[4];

    // The first job transfers and shows its pause button; the others wait with retry.
    ASSERT_TRUE(WaitFor(
        [&] {
            return State(photo) == JOB_TRANSFERRING && Rows()->GetActionButton(photo) &&
                   Rows()->GetActionButton(photo)->IsShown() &&
                   Rows()->GetGauge(photo)->GetValue() > 0;
        },
        20000));
    EXPECT_EQ(Rows()->GetRowOf(text), 2);
    EXPECT_EQ(Rows()->GetPercentText(song)->GetLabel(), "  0%");
    Screenshot(m_frame, "xferry_transferring");
    const wxImage transferring = Grab(Rows());

    // Pause: stopped with its partial progress, its name and its kind picture, as a
    // waiting job; the queue goes on. Jobs that failed keep saying why, in red.
    Click(Rows()->GetActionButton(photo));
    EXPECT_EQ(State(photo), JOB_STOPPED);
    for (JobId id : {song, text})
        ASSERT_TRUE(WaitState(id, JOB_DONE));
    for (JobId id : {gone, refused})
        ASSERT_TRUE(WaitState(id, JOB_STOPPED));
    Pump(200);
    const wxImage stopped = Grab(Rows());
    const struct
    {
        JobId id;
        wxString text;
        bool failure;
    } rows[] = {
        {photo, "holiday.jpg", false},
        {text, wxString(longName.substr(0, 50)) + " ...", false},
        {gone, "The file cannot be read. It may have been moved or deleted.", true},
        {refused, "Failed to login or connect. You may need to discover and login xFerry again.",
         true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(ScrollJobQueue::RowText(*m_page->GetUploader().GetList().Find(row.id)), row.text);
        // The text is drawn in red only for a failure.
        const int y = Rows()->GetRowOf(row.id) * ScrollJobQueue::ROW_HEIGHT;
        int red = 0;
        for (int py = y + 8; py < y + 22; ++py)
            for (int px = 81; px < 500; ++px)
                red += stopped.GetRed(px, py) > 200 && stopped.GetGreen(px, py) < 80 &&
                       stopped.GetBlue(px, py) < 80;
        EXPECT_EQ(red > 0, row.failure) << red;
    }
    // The paused row keeps the picture it had while it was sent, not the error one.
    EXPECT_TRUE(SamePixels(transferring, stopped, wxRect(14, 6, 44, 44)));
    EXPECT_EQ(Rows()->GetPercentText(song)->GetLabel(), "100%");
    EXPECT_FALSE(Rows()->GetActionButton(song)->IsShown());
    EXPECT_TRUE(Rows()->GetActionButton(photo)->IsShown());
    const int paused = Rows()->GetGauge(photo)->GetValue();
    EXPECT_GT(paused, 0);
    EXPECT_LT(paused, 100);
    Screenshot(m_frame, "xferry_paused");

    // Retry resumes where the server's copy ends.
    m_server->SetOptions({});
    ASSERT_TRUE(m_server->Start(m_server->Port()));
    Click(Rows()->GetActionButton(photo));
    ASSERT_TRUE(WaitState(photo, JOB_DONE));
    EXPECT_TRUE(ReadFile(m_root + "/pub/holiday.jpg") == big);

    // The action button of a done job clears it: its row goes, the rows below move up,
    // and the job stays in the list.
    Click(Rows()->GetActionButton(photo));
    Pump(100);
    EXPECT_EQ(State(photo), JOB_CLEARED);
    EXPECT_EQ(Rows()->GetRowOf(photo), -1);
    EXPECT_EQ(Rows()->GetRowOf(song), 0);
    EXPECT_EQ(m_page->GetUploader().GetList().Count(), 5u);

    // The stop button removes a job.
    Click(Rows()->GetStopButton(gone));
    EXPECT_EQ(State(gone), -1);
    Screenshot(m_frame, "xferry_cleared");

    // Cleanup takes every done and cleared job out; the failed one stays.
    Click(m_page->FindWindow(8962));
    EXPECT_EQ(m_page->GetUploader().GetList().Count(), 1u);
    EXPECT_EQ(Rows()->GetActionButton(song), nullptr);
    EXPECT_EQ(Rows()->GetRowOf(refused), 0);
}

// Rows take a stream of small jobs' changes a few dozen times a second, and the last
// change always reaches them.
TEST_F(JobPage, ABurstOfSmallJobsEndsWithEveryRowShowingItsEnd)
{
    ASSERT_TRUE(m_server->Start());
    const int count = 100;
    std::vector<std::unique_ptr<xFerryFTPJob>> jobs;
    for (int i = 0; i < count; ++i) {
        WriteFile(m_local + "/s" + std::to_string(i), "x");
        jobs.push_back(Job("s" + std::to_string(i), "/pub/s" + std::to_string(i)));
    }
    const std::vector<JobId> ids = m_page->AddJobs(std::move(jobs));
    // The last rows in view: they change at the very end of the burst.
    Rows()->Scroll(0, count * ScrollJobQueue::ROW_HEIGHT / ScrollJobQueue::SCROLL_UNIT);
    ASSERT_TRUE(WaitState(ids.back(), JOB_DONE));
    Pump(150);
    ASSERT_NE(Rows()->GetPercentText(ids.back()), nullptr);
    for (JobId id : ids) {
        if (!Rows()->GetPercentText(id))
            continue; // not in view
        EXPECT_EQ(Rows()->GetPercentText(id)->GetLabel(), "100%") << id;
        EXPECT_FALSE(Rows()->GetActionButton(id)->IsShown()) << id;
    }
}

// A long queue keeps controls only for the rows in view; scrolling hands them to the
// jobs that come into view, placed on their rows.
TEST_F(JobPage, ScrolledRowsGetTheirControls)
{
    std::vector<std::unique_ptr<xFerryFTPJob>> jobs;
    for (int i = 0; i < 40; ++i)
        jobs.push_back(Job("file" + std::to_string(i) + ".txt", "/pub/file.txt"));
    const std::vector<JobId> ids = Rows()->AddJobRows(std::move(jobs)); // no worker: all queued
    Pump(100);
    EXPECT_NE(Rows()->GetStopButton(ids[0]), nullptr);
    EXPECT_EQ(Rows()->GetStopButton(ids[39]), nullptr);

    Rows()->Scroll(0, 40 * ScrollJobQueue::ROW_HEIGHT / ScrollJobQueue::SCROLL_UNIT);
    Pump(100);
    EXPECT_EQ(Rows()->GetStopButton(ids[0]), nullptr);
    JobQueueButton* last = Rows()->GetStopButton(ids[39]);
    ASSERT_NE(last, nullptr);
    EXPECT_TRUE(last->IsShown());
    EXPECT_EQ(last->GetJobId(), ids[39]);
    const int bottom = Rows()->GetClientSize().GetHeight();
    EXPECT_GE(last->GetPosition().y, bottom - ScrollJobQueue::ROW_HEIGHT);
    EXPECT_LT(last->GetPosition().y, bottom);
    Screenshot(m_frame, "xferry_scrolled");

    // A click on the scrolled row acts on its own job.
    Click(Rows()->GetActionButton(ids[38]));
    EXPECT_EQ(State(ids[38]), JOB_REQUEUED);
    EXPECT_EQ(State(ids[37]), JOB_QUEUED);
}

// A name of wide letters is cut by its drawn width, so it ends before the percentages;
// the scroll bar stands beside the rows instead of over them, and the rows reach it.
TEST_F(JobPage, WideNamesEndBeforeThePercentColumn)
{
    std::vector<std::unique_ptr<xFerryFTPJob>> jobs;
    jobs.push_back(Job(std::string(50, 'W'), "/pub/w"));
    for (int i = 0; i < 9; ++i)
        jobs.push_back(Job("file" + std::to_string(i) + ".txt", "/pub/file.txt"));
    const std::vector<JobId> ids = Rows()->AddJobRows(std::move(jobs)); // no worker: all queued
    Pump(100);
    const wxImage shot = Grab(Rows());
    ASSERT_TRUE(shot.IsOk());
    Screenshot(m_frame, "xferry_wide_name");
    // The name's line of the first row: its rightmost dark pixel.
    int right = -1;
    for (int y = 6; y < 24; ++y)
        for (int x = 0; x < shot.GetWidth(); ++x)
            if (shot.GetRed(x, y) < 90 && shot.GetGreen(x, y) < 90 && shot.GetBlue(x, y) < 90)
                right = std::max(right, x);
    const wxStaticText* percent = Rows()->GetPercentText(ids[0]);
    ASSERT_NE(percent, nullptr);
    EXPECT_GT(right, 300);
    EXPECT_LT(right, percent->GetPosition().x);
    // Overlay scroll bars take no room; a bar always shown does.
    const int width = Rows()->GetClientSize().x;
    EXPECT_LT(width, Rows()->GetSize().x);
    // The alternate colour of the first row reaches the scroll bar.
    const wxColour row(212, 223, 227);
    EXPECT_EQ(wxColour(shot.GetRed(width - 2, 50), shot.GetGreen(width - 2, 50),
                       shot.GetBlue(width - 2, 50)),
              row);
}

// A stopped job's row says why its file is not on the device, and names the folder that
// stands in an upload's way, by the name on the device.
TEST_F(JobPage, StoppedRowsSayWhyTheirFileIsNotOnTheDevice)
{
    const JobFault faults[] = {FAULT_NOT_A_FILE, FAULT_TEMPORARY_FOLDER, FAULT_NOT_REPLACED,
                               FAULT_REPLACE_REFUSED};
    std::vector<std::unique_ptr<xFerryFTPJob>> jobs;
    for (int i = 0; i < 4; ++i)
        jobs.push_back(Job("clip" + std::to_string(i) + ".mkv", "/pub/film.mkv"));
    const std::vector<JobId> ids = Rows()->AddJobRows(std::move(jobs)); // no worker
    xFerryFTPList& list = m_page->GetUploader().GetList();
    for (int i = 0; i < 4; ++i)
        list.SetState(ids[i], JOB_STOPPED, faults[i]);
    Rows()->UpdateRows();
    Rows()->Refresh();
    Pump(100);
    Screenshot(m_frame, "xferry_stopped_rows");
    EXPECT_TRUE(ScrollJobQueue::RowText(*list.Find(ids[1])).Contains("\".film.mkv.hdkpart\""))
        << ScrollJobQueue::RowText(*list.Find(ids[1]));
}

// Keeps what is logged, the saver thread's lines too once they reach the GUI thread.
class KeptLog : public wxLog
{
public:
    KeptLog() : m_previous(wxLog::SetActiveTarget(this)) {}
    ~KeptLog() override { wxLog::SetActiveTarget(m_previous); }
    size_t Count(const wxString& text)
    {
        wxLog::FlushActive();
        size_t count = 0;
        for (size_t at = m_text.find(text); at != wxString::npos; at = m_text.find(text, at + 1))
            ++count;
        return count;
    }

protected:
    void DoLogTextAtLevel(wxLogLevel, const wxString& msg) override { m_text += msg + "\n"; }

private:
    wxLog* m_previous;
    wxString m_text;
};

// A task file that cannot be written: every failed save is logged with the file and the
// reason, the user is told once, and the jobs stay and upload. Once the folder takes the
// file again, the next change saves the list.
TEST_F(JobPage, AnUploadListThatCannotBeSavedIsSaidOnceAndItsJobsStillUpload)
{
    if (!EnterPrivateMounts())
        GTEST_SKIP() << "no mount namespace of the test's own";
    ASSERT_TRUE(m_server->Start());
    ClosePage();
    struct Case
    {
        const char* name;
        const char* reason;
        std::function<void(const std::string& folder)> fault, repair;
    };
    const Case cases[] = {
        {"full folder", "No space left on device",
         [](const std::string& folder) {
             ASSERT_EQ(mount("hdkfull", folder.c_str(), "tmpfs", 0, "size=64k"), 0);
             const int fd = open((folder + "/fill").c_str(), O_WRONLY | O_CREAT, 0600);
             const std::string block(4096, 'x');
             while (write(fd, block.data(), block.size()) > 0) {
             }
             close(fd);
         },
         [](const std::string& folder) { unlink((folder + "/fill").c_str()); }},
        {"read-only folder", "Read-only file system",
         [](const std::string& folder) {
             ASSERT_EQ(mount("hdkro", folder.c_str(), "tmpfs", MS_RDONLY, "size=64k"), 0);
         },
         [](const std::string& folder) {
             ASSERT_EQ(mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT, "size=64k"), 0);
         }},
        {"a folder at the file's name", "Is a directory",
         [](const std::string& folder) {
             std::filesystem::create_directory(folder + "/FerryTask.conf");
         },
         [](const std::string& folder) { rmdir((folder + "/FerryTask.conf").c_str()); }},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string folder = m_dir + "/home" + std::to_string(n++);
        const std::string path = folder + "/FerryTask.conf";
        std::filesystem::create_directory(folder);
        // Whatever happens, the folder is a plain one again for the clean-up.
        struct Unmount
        {
            const std::string& folder;
            ~Unmount() { umount2(folder.c_str(), MNT_DETACH); }
        } unmount{folder};
        c.fault(folder);
        KeptLog log;
        AnswerEvery<HDKPopWinWarning> warnings;
        OpenPage(path);
        WriteFile(m_local + "/a.txt", PatternBytes(3000, 1));
        WriteFile(m_local + "/b.txt", PatternBytes(5000, 2));
        std::vector<std::unique_ptr<xFerryFTPJob>> jobs;
        jobs.push_back(Job("a.txt", "/pub/a.txt"));
        jobs.push_back(Job("b.txt", "/pub/b.txt"));
        const auto ids = m_page->AddJobs(std::move(jobs));
        for (JobId id : ids)
            EXPECT_TRUE(WaitState(id, JOB_DONE));
        const wxString logged = wxString::Format("cannot be saved to %s: %s.", path, c.reason);
        EXPECT_TRUE(WaitFor([&] { return log.Count(logged) >= 1; }, 5000));
        // Another change, another failed save: logged, not said again.
        auto addOne = [&](const std::string& name) {
            std::vector<std::unique_ptr<xFerryFTPJob>> one;
            one.push_back(Job(name, "/pub/" + name));
            m_page->AddJobs(std::move(one));
        };
        addOne("missing.txt");
        EXPECT_TRUE(WaitFor([&] { return log.Count(logged) >= 2; }, 5000)) << log.Count(logged);
        Pump(100);
        ASSERT_EQ(warnings.m_seen.size(), 1u);
        EXPECT_TRUE(warnings.Last().Contains(c.reason)) << warnings.Last();
        EXPECT_EQ(m_page->GetUploader().GetList().Count(), 3u);
        EXPECT_EQ(ReadFile(m_root + "/pub/b.txt"), PatternBytes(5000, 2));

        c.repair(folder);
        addOne("missing2.txt");
        EXPECT_TRUE(WaitFor(
            [&] { return ReadFile(path).find("/missing2.txt\n") != std::string::npos; }, 5000));
        EXPECT_NE(ReadFile(path).find("/missing.txt\n"), std::string::npos);
        ClosePage();
        EXPECT_EQ(warnings.m_seen.size(), 1u);
    }
}

TEST_F(JobPage, UnfinishedJobsComeBackAfterARestartAndFinish)
{
    // No server yet: the job cannot connect and stays unfinished.
    ASSERT_TRUE(m_server->Start());
    const int port = m_server->Port();
    m_server->Kill();
    WriteFile(m_local + "/a.png", PatternBytes(3000, 1));
    WriteFile(m_local + "/b.mkv", PatternBytes(9000, 2));
    std::vector<std::unique_ptr<xFerryFTPJob>> jobs;
    jobs.push_back(Job("a.png", "/pub/a.png"));
    jobs.push_back(Job("b.mkv", "/pub/b.mkv"));
    const auto ids = m_page->AddJobs(std::move(jobs));
    ASSERT_TRUE(WaitState(ids[1], JOB_STOPPED));
    Pump(100);
    Screenshot(m_frame, "xferry_connect_failed");
    ClosePage();

    ASSERT_TRUE(m_server->Start(port));
    OpenPage();
    m_page->LoadTasks();
    ASSERT_TRUE(WaitFor([&] { return !m_page->IsLoadingTasks(); }, 5000));
    ASSERT_EQ(m_page->GetUploader().GetList().Count(), 2u);
    ASSERT_TRUE(WaitFor(
        [&] {
            bool all = true;
            m_page->GetUploader().GetList().VisitJobs(
                [&](const xFerryFTPList::JobPtr& job) { all = all && job->m_state == JOB_DONE; });
            return all;
        },
        20000));
    EXPECT_EQ(ReadFile(m_root + "/pub/a.png"), PatternBytes(3000, 1));
    EXPECT_EQ(ReadFile(m_root + "/pub/b.mkv"), PatternBytes(9000, 2));
    Pump(200);
    Screenshot(m_frame, "xferry_reloaded_done");
}

// A start whose task file holds no job, only a removed job's copy still on the device,
// deletes that copy there and then forgets it.
TEST_F(JobPage, ACopyARemovedJobLeftOnTheDeviceGoesAtTheStart)
{
    ASSERT_TRUE(m_server->Start());
    const std::string copy = m_root + "/pub/.film.mkv.hdkpart";
    WriteFile(copy, PatternBytes(5000, 3));
    WriteFile(m_root + "/pub/film.mkv", "theirs");
    ClosePage();
    const std::string path = m_dir + "/FerryTask.conf";
    WriteFile(path, "[Info]\nTask_Num=0\n;hdk:[Removed-0]\n;hdk:Account=hdk\n"
                    ";hdk:Password=c2VjcmV0\n;hdk:Destination=/pub/film.mkv\n;hdk:IP=127.0.0.1\n"
                    ";hdk:Port=" +
                        std::to_string(m_server->Port()) + "\n");
    OpenPage();
    m_page->LoadTasks();
    EXPECT_TRUE(WaitFor([&] { return !FileExists(copy); }, 20000));
    EXPECT_EQ(ReadFile(m_root + "/pub/film.mkv"), "theirs");
    EXPECT_TRUE(WaitFor([&] { return ReadFile(path).find("Removed") == std::string::npos; }, 5000));
}

} // namespace

// A long task file is read while the page is already up; an exit before it is read
// leaves it as it was, and jobs added meanwhile are saved together with it.
TEST_F(JobPage, ExitWhileTheTaskFileIsReadLosesNothing)
{
    std::string text;
    const int saved = 100000;
    for (int i = 0; i < saved; ++i)
        text +=
            "[Task-" + std::to_string(i) + "]\nFileName=/no/such/f" + std::to_string(i) +
            ".jpg\nAccount=hdk\nPassword=c2VjcmV0\nDestination=/pub/f.jpg\nIP=127.0.0.1\nPort=1\n";
    text += "[Info]\nTask_Num=" + std::to_string(saved) + "\n";
    const std::string path = m_dir + "/FerryTask.conf";
    WriteFile(path, text);
    ClosePage();

    struct Case
    {
        const char* name;
        bool addJob;
    };
    for (const Case& c : {Case{"exit at once", false}, Case{"a job added meanwhile", true}}) {
        SCOPED_TRACE(c.name);
        WriteFile(path, text);
        OpenPage();
        const auto start = std::chrono::steady_clock::now();
        m_page->LoadTasks();
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
        if (c.addJob) {
            std::vector<std::unique_ptr<xFerryFTPJob>> jobs;
            jobs.push_back(Job("new.txt", "/pub/new.txt"));
            m_page->AddJobs(std::move(jobs));
        }
        ClosePage();
        const std::string after = ReadFile(path);
        if (!c.addJob) {
            EXPECT_TRUE(after == text);
        } else {
            EXPECT_NE(after.find("FileName=" + m_local + "/new.txt\n"), std::string::npos);
            EXPECT_NE(after.find("FileName=/no/such/f99999.jpg\n"), std::string::npos);
            EXPECT_NE(after.find("Task_Num=" + std::to_string(saved + 1) + "\n"),
                      std::string::npos);
        }
    }
}

// A drop made while the saved jobs are still read waits for them: they keep their place
// at the front, and the drop takes the room they leave in the list.
TEST_F(JobPage, ADropWhileTheSavedJobsAreReadWaitsForThem)
{
    std::string text;
    for (int i = 0; i < 1000; ++i)
        text += "[Task-" + std::to_string(i) + "]\nFileName=/no/such/f" + std::to_string(i) +
                "\nAccount=hdk\nPassword=c2VjcmV0\nDestination=/pub/f\nIP=127.0.0.1\nPort=1\n";
    WriteFile(m_dir + "/FerryTask.conf", text + "[Info]\nTask_Num=1000\n");
    std::filesystem::create_directory(m_local + "/drop");
    WriteFile(m_local + "/drop/new.txt", "new");
    m_page->LoadTasks();
    wxArrayString paths;
    paths.Add(wxString::FromUTF8(m_local + "/drop"));
    m_page->PlanJobs(true, "pub", paths);
    ASSERT_TRUE(WaitFor([&] { return !m_page->IsLoadingTasks() && !m_page->IsPlanning(); }, 20000));
    const auto jobs = m_page->GetUploader().GetList().Jobs();
    ASSERT_EQ(jobs.size(), 1001u);
    EXPECT_EQ(jobs.front()->LocalPath(), "/no/such/f0");
    EXPECT_EQ(jobs.back()->LocalName(), "new.txt");
}
