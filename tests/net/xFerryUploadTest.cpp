// The upload engine against a real FTP server: uploads, folders, resume after a cut,
// servers that refuse REST, names that would inject commands, and the task file.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>

#include <wx/fileconf.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/sstream.h>

#include "ControllerFixture.h"
#include "FtpTestServer.h"
#include "StoredPassword.h"
#include "WireText.h"
#include "xFerryFTPConnection.h"
#include "xFerryFTPList.h"
#include "xFerryLocalFile.h"
#include "xFerryPlanner.h"
#include "xFerryTaskFile.h"
#include "xFerryUploader.h"

using namespace hdktest;

namespace {

class FerryUpload : public FtpTestBed
{
protected:
    FerryUpload() : FtpTestBed("ferry") {}

    void SetUp() override
    {
        FtpTestBed::SetUp();
        m_uploader = std::make_unique<xFerryUploader>(m_list);
        m_uploader->SetTimeout(10);
    }

    void TearDown() override
    {
        m_uploader.reset();
        m_list.SetTaskFile(nullptr);
        m_list.Clear();
        FtpTestBed::TearDown();
    }

    void StartServer(std::vector<std::string> options = {})
    {
        m_server->SetOptions(std::move(options));
        ASSERT_TRUE(m_server->Start(m_server->Port()));
    }

    // A job's login with the password or the port changed.
    static void SetPassword(xFerryFTPJob& job, const wxString& password)
    {
        xFerryLogin login = job.Login();
        login.password = password;
        job.SetLogin(login);
    }
    static void SetPort(xFerryFTPJob& job, int port)
    {
        xFerryLogin login = job.Login();
        login.port = port;
        job.SetLogin(login);
    }

    std::unique_ptr<xFerryFTPJob> MakeJob(const std::string& localName, const wxString& destination,
                                          const wxString& account = "hdk")
    {
        auto job = std::make_unique<xFerryFTPJob>();
        job->SetLocalPath(wxString::FromUTF8(m_local + "/" + localName));
        job->SetDestination(destination);
        job->SetLogin(xFerryLogin{"127.0.0.1", m_server->Port(), account, "secret"});
        return job;
    }

    JobId AddJob(const std::string& localName, const wxString& destination,
                 const wxString& account = "hdk")
    {
        return m_list.Append(MakeJob(localName, destination, account));
    }

    bool WaitState(JobId id, int state, int ms = 30000)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end) {
            if (m_list.GetState(id) == state)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return m_list.GetState(id) == state;
    }

    // Waits until the server holds at least bytes of a remote file.
    bool WaitRemoteSize(const std::string& remote, uintmax_t bytes, int ms = 30000)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        std::error_code ec;
        while (std::chrono::steady_clock::now() < end) {
            if (std::filesystem::file_size(m_root + remote, ec) >= bytes && !ec)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    JobFault FaultOf(JobId id)
    {
        JobFault fault = FAULT_NONE;
        if (auto job = m_list.Find(id))
            m_list.Modify(job, [&](xFerryFTPJob& j) { fault = j.m_fault; });
        return fault;
    }

    // Waits until done() holds, the log flushed between looks.
    static bool WaitUntil(const std::function<bool()>& done)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!done() && std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            wxLog::FlushActive();
        }
        return done();
    }

    // What the worker logs when it cannot reach film.mkv's device to delete its copy.
    static wxString CopyLeftForLater()
    {
        return "xFerry: the unfinished copy .film.mkv.hdkpart beside /pub/film.mkv could not "
               "be removed from 127.0.0.1 now; it is removed at the next connection to the "
               "device.";
    }

    // A removed job's copy of /pub/film.mkv (or of another destination) on the test server
    // waits to be deleted.
    void LeaveCopyOfFilm(const wxString& destination = "/pub/film.mkv")
    {
        m_list.AddLeftovers({xFerryLeftover{std::make_shared<const xFerryLogin>(xFerryLogin{
                                                "127.0.0.1", m_server->Port(), "hdk", "secret"}),
                                            destination}},
                            false);
    }

    // Waits until the worker has gone once through the copies waiting to be deleted: the
    // copy of another file, left after them, is gone.
    void WaitForDeletions()
    {
        const std::string marker = m_root + "/pub/.marker.bin.hdkpart";
        WriteFile(marker, "part");
        LeaveCopyOfFilm("/pub/marker.bin");
        m_uploader->WakeWorker();
        EXPECT_TRUE(WaitGone(marker));
    }

    // Whether the job's transfer has begun (its STOR was accepted).
    bool Started(JobId id)
    {
        bool started = false;
        if (auto job = m_list.Find(id))
            m_list.Modify(job, [&](xFerryFTPJob& j) { started = j.m_started; });
        return started;
    }

    // Waits until nothing stands at a path on the server.
    bool WaitGone(const std::string& path, int ms = 30000)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end) {
            if (!FileExists(path))
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    size_t CountCommands(const std::string& prefix)
    {
        auto lines = m_server->Commands();
        return std::count_if(lines.begin(), lines.end(),
                             [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
    }

    xFerryFTPList m_list;
    std::unique_ptr<xFerryTaskFile> m_taskFile; // outlives the worker
    std::unique_ptr<xFerryUploader> m_uploader;
};

// The worker's FTP client: a multi-line reply is read to its last line and leaves
// the next reply in step; a refused login and a dead server end the connection.
TEST_F(FerryUpload, ConnectionReadsWholeRepliesAndNoticesADeadServer)
{
    StartServer();
    xFerryFTPConnection refused(10);
    EXPECT_FALSE(refused.Connect("127.0.0.1", m_server->Port(), "hdk", "wrong"));
    EXPECT_FALSE(refused.IsConnected());

    xFerryFTPConnection ftp(10);
    ASSERT_TRUE(ftp.Connect("127.0.0.1", m_server->Port(), "hdk", "secret"));
    EXPECT_EQ(ftp.SendCommand("HELP"), '2');
    EXPECT_TRUE(ftp.GetLastResult().StartsWith("214 ")) << ftp.GetLastResult();
    EXPECT_EQ(ftp.SendCommand("NOOP"), '2');
    EXPECT_TRUE(ftp.GetLastResult().StartsWith("200")) << ftp.GetLastResult();
    EXPECT_FALSE(ftp.ChDir("/no/such/folder"));
    EXPECT_TRUE(ftp.IsConnected());

    m_server->Kill();
    EXPECT_EQ(ftp.SendCommand("NOOP"), 0);
    EXPECT_FALSE(ftp.IsConnected());
}

TEST_F(FerryUpload, FilesAndNestedFoldersArriveByteIdenticalOverOneLogin)
{
    StartServer();
    const std::string big = PatternBytes(1000003, 1), deep = PatternBytes(100000, 2),
                      utf = PatternBytes(5000, 3);
    WriteFile(m_local + "/big.bin", big);
    WriteFile(m_local + "/empty.txt", "");
    WriteFile(m_local + "/deep.bin", deep);
    WriteFile(m_local + "/Ünïcode é.bin", utf);
    const JobId a = AddJob("big.bin", "/pub/big.bin");
    const JobId b = AddJob("empty.txt", "/pub/empty.txt");
    const JobId c = AddJob("deep.bin", "/pub/x/y/deep.bin");
    const JobId d = AddJob("Ünïcode é.bin", wxString::FromUTF8("/pub/x/Ünïcode é.bin"));
    m_uploader->StartThread();

    for (JobId id : {a, b, c, d})
        ASSERT_TRUE(WaitState(id, JOB_DONE)) << "job " << id << " fault " << FaultOf(id);
    EXPECT_EQ(ReadFile(m_root + "/pub/big.bin"), big);
    EXPECT_TRUE(FileExists(m_root + "/pub/empty.txt"));
    EXPECT_EQ(ReadFile(m_root + "/pub/empty.txt"), "");
    EXPECT_EQ(ReadFile(m_root + "/pub/x/y/deep.bin"), deep);
    EXPECT_EQ(ReadFile(m_root + "/pub/x/Ünïcode é.bin"), utf);
    EXPECT_EQ(m_uploader->TakeByteCount(), big.size() + deep.size() + utf.size());
    EXPECT_EQ(m_uploader->TakeByteCount(), 0u);

    // One login for all four; the upper folder is made before the lower; no resume.
    EXPECT_EQ(CountCommands("USER "), 1u);
    EXPECT_EQ(CountCommands("REST"), 0u);
    auto lines = m_server->Commands();
    auto mkx = std::find(lines.begin(), lines.end(), "MKD x");
    auto mky = std::find(lines.begin(), lines.end(), "MKD y");
    EXPECT_TRUE(mkx != lines.end() && mky != lines.end() && mkx < mky);
    EXPECT_EQ(CountCommands("MKD"), 2u);
    m_uploader->StopThread();
    EXPECT_TRUE(m_uploader->IsIdle());
}

TEST_F(FerryUpload, DestinationWithoutAnExistingFolderStopsWithoutCreatingAnything)
{
    StartServer();
    WriteFile(m_local + "/a.bin", "abc");
    const JobId id = AddJob("a.bin", "/nosuch/deeper/a.bin");
    m_uploader->StartThread();
    ASSERT_TRUE(WaitState(id, JOB_STOPPED));
    EXPECT_EQ(FaultOf(id), FAULT_REMOTE_FOLDER);
    EXPECT_EQ(CountCommands("MKD"), 0u);
    EXPECT_EQ(CountCommands("STOR"), 0u);
}

// A transfer cut off mid-way (the server dies, or it drops the connection after part
// of the file) leaves the job stopped, never done; a retry continues where the
// server's copy ends and the result is byte-identical.
TEST_F(FerryUpload, CutUploadResumesToIdenticalFile)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> options;
        bool kill;
    };
    const Case cases[] = {
        {"server killed", {"--throttle", "2000000"}, true},
        {"connection dropped", {"--drop-after", "3000000"}, false},
    };
    const std::string bytes = PatternBytes(8 * 1000 * 1000 + 17, 7);
    WriteFile(m_local + "/movie.mkv", bytes);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(m_root + "/pub/movie.mkv");
        std::filesystem::remove(m_server->LogPath());
        StartServer(c.options);
        const JobId id = AddJob("movie.mkv", "/pub/movie.mkv");
        m_uploader->StartThread();
        if (c.kill) {
            ASSERT_TRUE(WaitRemoteSize("/pub/movie.mkv", 1000000));
            m_server->Kill();
        }
        ASSERT_TRUE(WaitState(id, JOB_STOPPED));
        const auto partial = std::filesystem::file_size(m_root + "/pub/movie.mkv");
        EXPECT_GT(partial, 0u);
        EXPECT_LT(partial, bytes.size());

        StartServer();
        EXPECT_TRUE(m_uploader->RetryJob(id));
        ASSERT_TRUE(WaitState(id, JOB_DONE)) << "fault " << FaultOf(id);
        EXPECT_TRUE(ReadFile(m_root + "/pub/movie.mkv") == bytes);
        EXPECT_EQ(CountCommands("REST "), 1u);
        m_uploader->StopThread();
        m_list.Clear();
    }
}

TEST_F(FerryUpload, ServerThatRefusesRestGetsTheWholeFileAgain)
{
    const std::string bytes = PatternBytes(6 * 1000 * 1000, 9);
    WriteFile(m_local + "/disk.img", bytes);
    StartServer({"--refuse", "REST:502", "--drop-after", "2000000"});
    const JobId id = AddJob("disk.img", "/pub/disk.img");
    m_uploader->StartThread();
    ASSERT_TRUE(WaitState(id, JOB_STOPPED));
    ASSERT_LT(std::filesystem::file_size(m_root + "/pub/disk.img"), bytes.size());

    StartServer({"--refuse", "REST:502"});
    m_uploader->RetryJob(id);
    ASSERT_TRUE(WaitState(id, JOB_DONE)) << "fault " << FaultOf(id);
    EXPECT_TRUE(ReadFile(m_root + "/pub/disk.img") == bytes);
    EXPECT_EQ(CountCommands("REST "), 1u); // asked, refused, then a full STOR
    EXPECT_EQ(CountCommands("STOR "), 2u);
}

// A file of the same name that this program did not send is replaced whole, never
// continued: its first bytes are someone else's.
TEST_F(FerryUpload, SameNamedDifferentFileOnTheServerIsNotSpliced)
{
    StartServer();
    const std::string mine = PatternBytes(300000, 11);
    WriteFile(m_local + "/song.mp3", mine);
    WriteFile(m_root + "/pub/song.mp3", PatternBytes(120000, 12));
    const JobId id = AddJob("song.mp3", "/pub/song.mp3");
    m_uploader->StartThread();
    ASSERT_TRUE(WaitState(id, JOB_DONE));
    EXPECT_TRUE(ReadFile(m_root + "/pub/song.mp3") == mine);
    EXPECT_EQ(CountCommands("REST"), 0u);
}

// A file already on the device stays whole until its replacement is: the new one goes
// to a hidden name beside it, and only a complete one is renamed over it. A job cut
// off (and resumed after a restart, from the task file) or removed half-way leaves the
// old file as it was; the server keeps no temporary file once the job is done.
TEST_F(FerryUpload, AFileAlreadyOnTheDeviceStaysWholeUntilItsReplacementIsComplete)
{
    struct Case
    {
        const char* name;
        bool vsftpd;
        bool remove; // the job is removed half-way; otherwise the server dies
    };
    const Case cases[] = {
        {"pyftpdlib, server killed", false, false},
        {"pyftpdlib, job removed", false, true},
        {"vsftpd, server killed", true, false},
        {"vsftpd, job removed", true, true},
    };
    const std::string older = PatternBytes(3 * 1000 * 1000, 91),
                      newer = PatternBytes(8 * 1000 * 1000 + 5, 92);
    WriteFile(m_local + "/film.mkv", newer);
    const std::string remote = "/pub/film.mkv",
                      temporary = "/pub/" + xFerryUploader::TemporaryName("film.mkv").ToStdString();
    const wxString taskPath = wxString::FromUTF8(m_dir + "/FerryTask.conf");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto start = [&](bool slow) {
            if (c.vsftpd)
                return m_server->StartVsftpd(2121, slow ? 2000000 : 0);
            m_server->SetOptions(slow ? std::vector<std::string>{"--throttle", "2000000"}
                                      : std::vector<std::string>{});
            return m_server->Start(m_server->Port());
        };
        std::filesystem::remove(m_server->LogPath());
        ASSERT_TRUE(start(true));
        WriteFile(m_root + remote, older);
        auto job = MakeJob("film.mkv", wxString::FromUTF8(remote), c.vsftpd ? "anonymous" : "hdk");
        SetPort(*job, m_server->Port());
        JobId id = m_list.Append(std::move(job));
        m_uploader->StartThread();
        ASSERT_TRUE(WaitRemoteSize(temporary, 1000000));
        if (c.remove) {
            EXPECT_TRUE(m_uploader->RemoveJob(id) != nullptr);
            // The removed job's temporary file goes too.
            EXPECT_TRUE(WaitGone(m_root + temporary));
        } else {
            m_server->Kill();
            ASSERT_TRUE(WaitState(id, JOB_STOPPED));
        }
        EXPECT_TRUE(ReadFile(m_root + remote) == older);

        if (c.remove) {
            // A new job for the same file starts its temporary file anew.
            job = MakeJob("film.mkv", wxString::FromUTF8(remote), c.vsftpd ? "anonymous" : "hdk");
        } else {
            // The program ends and starts again: the job comes back from the task file.
            m_uploader->StopThread();
            {
                xFerryTaskFile taskFile(taskPath);
                m_list.SetTaskFile(&taskFile);
                m_list.Save();
                m_list.SetTaskFile(nullptr);
            }
            m_list.Clear();
            auto jobs = xFerryTaskFile(taskPath).Load();
            ASSERT_EQ(jobs.size(), 1u);
            job = std::move(jobs[0]);
        }
        ASSERT_TRUE(start(false));
        SetPort(*job, m_server->Port());
        m_uploader->TakeByteCount();
        id = m_list.Append(std::move(job));
        m_uploader->StartThread();
        ASSERT_TRUE(WaitState(id, JOB_DONE)) << "fault " << FaultOf(id);
        EXPECT_TRUE(ReadFile(m_root + remote) == newer);
        EXPECT_FALSE(FileExists(m_root + temporary));
        // A resume sends only the rest (vsftpd keeps no command log to count REST in).
        const std::uint64_t sent = m_uploader->TakeByteCount();
        if (c.remove)
            EXPECT_EQ(sent, newer.size());
        else
            EXPECT_LT(sent, newer.size() - 1000000);
        m_uploader->StopThread();
        m_list.Clear();
        m_server->Kill();
    }
}

// A re-drop that goes wrong at the rename: the device's file is the old copy or the new
// whole one, never anything between; a whole temporary file is renamed, not sent again;
// and no temporary file of ours stays behind, whether the job finishes or is removed.
TEST_F(FerryUpload, ARedropThatGoesWrongAtTheRenameLeavesNothingHalfDone)
{
    enum Then { RETRY, RESTART, REMOVE };
    struct Case
    {
        const char* name;
        std::vector<std::string> options; // the server's at first
        bool folder;                      // a folder stands at the temporary name
        JobFault fault;                   // how the first attempt ends
        bool whole;                       // it leaves the whole temporary file
        Then then;
    };
    const std::vector<std::string> later = {"--refuse", "RNTO:450"},
                                   never = {"--refuse", "RNTO:550"};
    const Case cases[] = {
        {"rename refused for now", later, false, FAULT_NOT_REPLACED, true, RETRY},
        {"connection dropped at RNFR", {"--drop-at", "RNFR"}, false, FAULT_CONNECT, true, RETRY},
        // The program is killed there: it starts again from the task file.
        {"killed at the rename", {"--drop-at", "RNTO"}, false, FAULT_CONNECT, true, RESTART},
        {"rename refused for good", never, false, FAULT_REPLACE_REFUSED, false, RETRY},
        {"folder at the temporary name", {}, true, FAULT_TEMPORARY_FOLDER, false, RETRY},
        {"job removed", later, false, FAULT_NOT_REPLACED, true, REMOVE},
    };
    // Large enough that its begun transfer is saved in the task file at once.
    const std::string older = PatternBytes(300000, 95), newer = PatternBytes(2000005, 96);
    WriteFile(m_local + "/film.mkv", newer);
    const std::string remote = m_root + "/pub/film.mkv",
                      temporary = m_root + "/pub/" +
                                  xFerryUploader::TemporaryName("film.mkv").ToStdString();
    const wxString taskPath = wxString::FromUTF8(m_dir + "/FerryTask.conf");
    m_taskFile = std::make_unique<xFerryTaskFile>(taskPath);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(remote, older);
        if (c.folder)
            std::filesystem::create_directories(temporary + "/theirs");
        m_list.SetTaskFile(m_taskFile.get());
        StartServer(c.options);
        JobId id = AddJob("film.mkv", "/pub/film.mkv");
        m_uploader->StartThread();
        ASSERT_TRUE(WaitState(id, JOB_STOPPED));
        EXPECT_EQ(FaultOf(id), c.fault);
        EXPECT_TRUE(ReadFile(remote) == older);
        if (c.folder)
            EXPECT_TRUE(FileExists(temporary + "/theirs")); // not ours: left alone
        else if (c.whole)
            EXPECT_TRUE(ReadFile(temporary) == newer);
        else
            EXPECT_FALSE(FileExists(temporary));

        if (c.folder)
            std::filesystem::remove_all(temporary); // the user does as the row says

        // The next attempt, on a server that does as asked.
        m_uploader->StopThread();
        std::filesystem::remove(m_server->LogPath());
        StartServer();
        m_uploader->TakeByteCount();
        switch (c.then) {
        case RETRY:
            EXPECT_TRUE(m_uploader->RetryJob(id));
            break;
        case RESTART: {
            // Nothing more is saved: the file holds what it held when the program died.
            m_list.SetTaskFile(nullptr);
            m_list.Clear();
            auto jobs = xFerryTaskFile(taskPath).Load();
            ASSERT_EQ(jobs.size(), 1u);
            SetPort(*jobs[0], m_server->Port());
            id = m_list.Append(std::move(jobs[0]));
            break;
        }
        case REMOVE:
            EXPECT_TRUE(m_uploader->RemoveJob(id) != nullptr);
            break;
        }
        m_uploader->StartThread();
        if (c.then == REMOVE) {
            EXPECT_TRUE(WaitGone(temporary));
            EXPECT_TRUE(ReadFile(remote) == older);
        } else {
            ASSERT_TRUE(WaitState(id, JOB_DONE)) << "fault " << FaultOf(id);
            EXPECT_TRUE(ReadFile(remote) == newer);
            EXPECT_FALSE(FileExists(temporary));
            // A whole temporary file is only renamed.
            EXPECT_EQ(CountCommands("STOR"), c.whole ? 0u : 1u);
            EXPECT_EQ(CountCommands("RNTO"), 1u);
            EXPECT_EQ(m_uploader->TakeByteCount(), c.whole ? 0u : newer.size());
        }
        m_uploader->StopThread();
        m_list.SetTaskFile(nullptr);
        m_list.Clear();
    }
}

// A removed job's unfinished copy never stays on the device. One HDK could not delete,
// because the device was away or because HDK ended first, waits in the task file (in
// lines an older reader takes for comments) and is deleted at the next connection to
// the device: at the next start, or when a new job reaches the device again.
TEST_F(FerryUpload, ARemovedJobsCopyIsDeletedAtTheNextConnectionAlsoAfterAnExit)
{
    enum Removal { DEVICE_AWAY, WORKER_STOPPED };
    struct Case
    {
        const char* name;
        Removal removal;
        bool restart; // HDK ends and starts again; otherwise a new job comes
    };
    const Case cases[] = {
        {"device away, then a restart", DEVICE_AWAY, true},
        {"removed as HDK ends, then a restart", WORKER_STOPPED, true},
        {"device away, then a new job for it", DEVICE_AWAY, false},
    };
    const std::string older = PatternBytes(300000, 97), newer = PatternBytes(8 * 1000 * 1000, 98);
    WriteFile(m_local + "/film.mkv", newer);
    WriteFile(m_local + "/next.txt", "next");
    const std::string copy = "/pub/" + xFerryUploader::TemporaryName("film.mkv").ToStdString();
    const wxString taskPath = wxString::FromUTF8(m_dir + "/FerryTask.conf");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(m_root + "/pub/film.mkv", older);
        m_taskFile = std::make_unique<xFerryTaskFile>(taskPath);
        m_list.SetTaskFile(m_taskFile.get());
        LogCapture log;
        StartServer({"--throttle", "2000000"});
        const JobId id = AddJob("film.mkv", "/pub/film.mkv");
        m_uploader->StartThread();
        ASSERT_TRUE(WaitRemoteSize(copy, 1000000));
        if (c.removal == DEVICE_AWAY) {
            m_server->Kill();
            ASSERT_TRUE(WaitState(id, JOB_STOPPED));
            EXPECT_TRUE(m_uploader->RemoveJob(id) != nullptr);
            // The worker tried, and says so.
            EXPECT_TRUE(WaitUntil([&] { return log.Has(CopyLeftForLater()); }));
        } else {
            m_uploader->StopThread();
            m_server->Kill();
            EXPECT_TRUE(m_uploader->RemoveJob(id) != nullptr);
        }
        EXPECT_TRUE(FileExists(m_root + copy));

        if (c.restart) {
            // HDK ends and starts again.
            m_uploader.reset();
            m_list.SaveIfChanged();
            m_list.SetTaskFile(nullptr);
            m_list.Clear();
            const std::string text = ReadFile(m_dir + "/FerryTask.conf");
            wxMemoryInputStream in(text.data(), text.size());
            const wxFileConfig olderReader(in, wxConvUTF8);
            EXPECT_EQ(olderReader.GetNumberOfGroups(), 1u) << text; // [Info] alone
            EXPECT_EQ(olderReader.Read("/Info/Task_Num", -1L), 0L);

            m_uploader = std::make_unique<xFerryUploader>(m_list);
            m_uploader->SetTimeout(10);
            m_taskFile = std::make_unique<xFerryTaskFile>(taskPath);
            EXPECT_TRUE(m_taskFile->Load().empty());
            EXPECT_TRUE(m_taskFile->GetKeptAside().empty());
            std::vector<xFerryLeftover> leftovers = m_taskFile->TakeLeftovers();
            ASSERT_EQ(leftovers.size(), 1u);
            m_list.SetTaskFile(m_taskFile.get());
            m_list.AddLeftovers(std::move(leftovers), false);
            StartServer();
            m_uploader->StartThread();
        } else {
            StartServer();
            const JobId next = AddJob("next.txt", "/pub/next.txt");
            m_uploader->WakeWorker();
            ASSERT_TRUE(WaitState(next, JOB_DONE)) << "fault " << FaultOf(next);
        }
        EXPECT_TRUE(WaitGone(m_root + copy));
        EXPECT_TRUE(ReadFile(m_root + "/pub/film.mkv") == older);
        // The server may delete the copy before the worker has read its answer: the list
        // forgets the copy once the worker has.
        WaitUntil([&] { return m_list.Leftovers().empty(); });
        m_uploader->StopThread();
        EXPECT_TRUE(m_list.Leftovers().empty());
        m_list.SetTaskFile(nullptr);
        EXPECT_EQ(ReadFile(m_dir + "/FerryTask.conf").find("Removed"), std::string::npos);
        m_list.Clear();
        m_server->Kill();
        std::filesystem::remove(m_root + "/pub/next.txt");
    }
}

// A removed job's copy waits for its device to come back; a new job for the same file that
// starts there first sends its own copy under that name. That copy is the new job's: the
// waiting deletion is forgotten, and a pause keeps what was sent for the retry to resume.
TEST_F(FerryUpload, ACopyWaitingToBeDeletedIsLeftToANewJobForTheSameFile)
{
    const std::string older = PatternBytes(300000, 97), newer = PatternBytes(8 * 1000 * 1000, 98);
    WriteFile(m_local + "/film.mkv", newer);
    WriteFile(m_root + "/pub/film.mkv", older);
    const std::string copy = "/pub/" + xFerryUploader::TemporaryName("film.mkv").ToStdString();
    StartServer();
    m_server->Kill();
    LogCapture log;
    LeaveCopyOfFilm();
    m_uploader->StartThread();
    ASSERT_TRUE(WaitUntil([&] { return log.Has(CopyLeftForLater()); }));

    StartServer({"--throttle", "2000000"});
    const JobId id = AddJob("film.mkv", "/pub/film.mkv");
    m_uploader->WakeWorker();
    ASSERT_TRUE(WaitRemoteSize(copy, 1000000));
    EXPECT_TRUE(m_list.Leftovers().empty());
    m_uploader->PauseJob(id);
    WaitForDeletions();
    ASSERT_TRUE(FileExists(m_root + copy));
    EXPECT_GE(std::filesystem::file_size(m_root + copy), 1000000u);

    m_server->Kill();
    StartServer();
    ASSERT_TRUE(m_uploader->RetryJob(id));
    ASSERT_TRUE(WaitState(id, JOB_DONE)) << "fault " << FaultOf(id);
    EXPECT_EQ(CountCommands("REST "), 1u);
    EXPECT_EQ(CountCommands("DELE .film.mkv.hdkpart"), 0u);
    EXPECT_TRUE(ReadFile(m_root + "/pub/film.mkv") == newer);
}

// A paused job is removed and a new job for the same file begins its own copy there. Whether
// the removal comes first, the start comes first, or the start comes while the removal is
// decided (after the job left the list), the copy the new job began is never deleted as the
// removed job's.
TEST_F(FerryUpload, ARemovalNeverDeletesTheCopyOfANewJobForTheSameFile)
{
    enum Order { REMOVED_FIRST, STARTED_FIRST, STARTED_DURING_REMOVAL };
    const struct
    {
        const char* name;
        Order order;
    } cases[] = {
        {"removed, then the new job starts", REMOVED_FIRST},
        {"the new job starts, then removed", STARTED_FIRST},
        {"the new job starts while the removal is decided", STARTED_DURING_REMOVAL},
    };
    const std::string older = PatternBytes(300000, 97), newer = PatternBytes(8 * 1000 * 1000, 98);
    WriteFile(m_local + "/film.mkv", newer);
    const std::string copy = "/pub/" + xFerryUploader::TemporaryName("film.mkv").ToStdString();
    StartServer({"--throttle", "2000000"});
    m_uploader->StartThread();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(m_root + "/pub/film.mkv", older);
        std::filesystem::remove(m_root + copy);
        const JobId removed = AddJob("film.mkv", "/pub/film.mkv");
        m_uploader->WakeWorker();
        ASSERT_TRUE(WaitRemoteSize(copy, 1000000));
        m_uploader->PauseJob(removed);

        // The removal takes the job out of the list, then decides whether its copy waits to
        // be deleted: the two steps of RemoveJob, here with the new job's start between.
        xFerryFTPList::JobPtr job;
        if (c.order == REMOVED_FIRST) {
            EXPECT_TRUE(m_uploader->RemoveJob(removed) != nullptr);
        } else if (c.order == STARTED_DURING_REMOVAL) {
            job = m_list.Remove(removed);
        }
        const JobId next = AddJob("film.mkv", "/pub/film.mkv");
        m_uploader->WakeWorker();
        ASSERT_TRUE(WaitUntil([&] { return Started(next); }));
        if (c.order == STARTED_FIRST) {
            EXPECT_TRUE(m_uploader->RemoveJob(removed) != nullptr);
        } else if (c.order == STARTED_DURING_REMOVAL) {
            EXPECT_FALSE(m_list.LeaveCopyOf(job));
        }
        ASSERT_TRUE(WaitRemoteSize(copy, 1));
        m_uploader->PauseJob(next);

        WaitForDeletions();
        EXPECT_TRUE(FileExists(m_root + copy));
        EXPECT_TRUE(m_list.Leftovers().empty());
        m_list.Clear();
    }
}

// A device with a copy waiting to be deleted that cannot be reached (its packets go nowhere)
// holds up no other device's job: neither one ready when the worker starts, nor one that
// comes while the worker, having no job, tries that device.
TEST_F(FerryUpload, AnUnreachableDeviceWithACopyToDeleteHoldsUpNoOtherDevicesJob)
{
    // An address of this test's own network whose packets go nowhere: a link whose far
    // end has no address, with a fixed hardware address for the host, so a connection
    // waits for an answer that never comes.
    ASSERT_EQ(std::system("ip link show hdkdrop0 >/dev/null 2>&1 || "
                          "(ip link add hdkdrop0 type veth peer name hdkdrop1 && "
                          "ip link set hdkdrop1 up && ip link set hdkdrop0 up && "
                          "ip addr add 10.77.0.1/24 dev hdkdrop0 && "
                          "ip neigh add 10.77.0.2 lladdr 02:00:00:00:00:99 dev hdkdrop0 "
                          "nud permanent)"),
              0);
    const auto away = std::make_shared<const xFerryLogin>(xFerryLogin{"10.77.0.2", 21, "hdk", "x"});
    StartServer();
    WriteFile(m_local + "/a.txt", "a");
    m_uploader->SetTimeout(30);
    for (bool ready : {true, false}) {
        SCOPED_TRACE(ready ? "a job ready at the start" : "a job while the device is tried");
        m_list.AddLeftovers({xFerryLeftover{away, "/pub/film.mkv"}}, false);
        JobId id = ready ? AddJob("a.txt", "/pub/a.txt") : 0;
        m_uploader->StartThread();
        if (!ready) {
            // The worker, idle, is connecting to the device.
            std::this_thread::sleep_for(std::chrono::seconds(1));
            id = AddJob("a.txt", "/pub/a.txt");
            m_uploader->WakeWorker();
        }
        EXPECT_TRUE(WaitState(id, JOB_DONE, 5000)) << "fault " << FaultOf(id);
        EXPECT_EQ(m_list.Leftovers().size(), 1u);
        m_uploader->StopThread();
        m_list.Clear();
    }
}

// A removal that cuts off the wait for the rename's answer after the device renamed: the
// removed job's file is in place, and the log says so rather than that its copy could not
// be removed.
TEST_F(FerryUpload, ARemovalCutOffAfterTheRenameSaysTheFileWentInPlace)
{
    const std::string older = PatternBytes(300000, 95), newer = PatternBytes(2000005, 96);
    WriteFile(m_local + "/film.mkv", newer);
    WriteFile(m_root + "/pub/film.mkv", older);
    // The server renames and never answers.
    StartServer({"--mute-at", "RNTO"});
    LogCapture log;
    const JobId id = AddJob("film.mkv", "/pub/film.mkv");
    m_uploader->StartThread();
    ASSERT_TRUE(WaitUntil([&] { return ReadFile(m_root + "/pub/film.mkv") == newer; }));
    EXPECT_TRUE(m_uploader->RemoveJob(id) != nullptr);
    EXPECT_TRUE(WaitUntil([&] { return m_list.Leftovers().empty(); }));
    m_uploader->StopThread();
    wxLog::FlushActive();
    EXPECT_TRUE(log.Has("xFerry: the removed upload of /pub/film.mkv had already taken its place "
                        "on 127.0.0.1; the device's copy was replaced."));
    EXPECT_FALSE(log.Has("xFerry: the unfinished copy .film.mkv.hdkpart beside /pub/film.mkv "
                         "could not be removed from 127.0.0.1."));
    EXPECT_TRUE(ReadFile(m_root + "/pub/film.mkv") == newer);
}

// A removed job's copy is forgotten only when its folder is refused for good: a device
// reached well deletes it at once, and one that drops the connection or refuses the folder
// for now keeps it waiting for the next connection.
TEST_F(FerryUpload, ACopyIsForgottenOnlyWhenItsFolderIsRefusedForGood)
{
    const std::string copy = "/pub/" + xFerryUploader::TemporaryName("film.mkv").ToStdString();
    const wxString refused = "xFerry: the unfinished copy .film.mkv.hdkpart beside "
                             "/pub/film.mkv could not be removed from 127.0.0.1.";
    const struct
    {
        const char* name;
        std::vector<std::string> options;
        bool waits;   // kept for the next connection
        bool deleted; // gone from the device now
    } cases[] = {
        {"reached", {}, false, true},
        {"connection dropped at the folder", {"--drop-at", "CWD"}, true, false},
        {"folder refused for now", {"--refuse", "CWD:450"}, true, false},
        {"folder refused for good", {"--refuse", "CWD:550"}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(m_root + copy, "part");
        StartServer(c.options);
        // A new start: no device is known to be away yet.
        m_uploader = std::make_unique<xFerryUploader>(m_list);
        m_uploader->SetTimeout(10);
        LogCapture log;
        LeaveCopyOfFilm();
        m_uploader->StartThread();
        if (c.deleted)
            EXPECT_TRUE(WaitUntil([&] { return m_list.Leftovers().empty(); }));
        else
            EXPECT_TRUE(WaitUntil([&] { return log.Has(c.waits ? CopyLeftForLater() : refused); }));
        m_uploader->StopThread();
        wxLog::FlushActive();
        EXPECT_EQ(m_list.Leftovers().size(), c.waits ? 1u : 0u);
        EXPECT_EQ(FileExists(m_root + copy), !c.deleted);
        EXPECT_EQ(log.Has(CopyLeftForLater()), c.waits);
        EXPECT_EQ(log.Has(refused), !c.waits && !c.deleted);
        m_list.Clear();
        m_server->Kill();
    }
}

// The commands of a first upload and of a re-drop, in the order the server received them.
// The transfer type is set before SIZE, which servers refuse in ASCII mode.
TEST_F(FerryUpload, CommandsOfAFirstUploadAndOfARedropComeInOrder)
{
    StartServer();
    WriteFile(m_local + "/a.txt", "first");
    const JobId first = AddJob("a.txt", "/pub/new/a.txt");
    m_uploader->StartThread();
    ASSERT_TRUE(WaitState(first, JOB_DONE));
    WriteFile(m_local + "/a.txt", "second");
    const JobId again = AddJob("a.txt", "/pub/new/a.txt");
    m_uploader->WakeWorker();
    ASSERT_TRUE(WaitState(again, JOB_DONE));
    m_uploader->StopThread();
    EXPECT_EQ(ReadFile(m_root + "/pub/new/a.txt"), "second");
    const std::vector<std::string> want = {
        // The first: the missing folder is made, the file stored under its own name and
        // its size confirmed; with no next job the login ends.
        "USER hdk", "PASS ****", "OPTS UTF8 ON", "CWD /pub/new", "CWD /pub", "MKD new", "CWD new",
        "TYPE I", "SIZE a.txt", "PASV", "STOR a.txt", "SIZE a.txt", "QUIT",
        // The re-drop: the new copy goes beside the old one and takes its place once whole.
        "USER hdk", "PASS ****", "OPTS UTF8 ON", "CWD /pub/new", "TYPE I", "SIZE a.txt", "PASV",
        "STOR .a.txt.hdkpart", "SIZE .a.txt.hdkpart", "RNFR .a.txt.hdkpart", "RNTO a.txt", "QUIT"};
    EXPECT_EQ(m_server->Commands(), want);
}

// Where no file is there yet, the file is stored under its own name: no rename.
TEST_F(FerryUpload, ANewFileIsStoredUnderItsOwnName)
{
    StartServer();
    WriteFile(m_local + "/new.txt", "new");
    const JobId id = AddJob("new.txt", "/pub/new.txt");
    m_uploader->StartThread();
    ASSERT_TRUE(WaitState(id, JOB_DONE));
    EXPECT_EQ(ReadFile(m_root + "/pub/new.txt"), "new");
    EXPECT_EQ(CountCommands("STOR new.txt"), 1u);
    EXPECT_EQ(CountCommands("RNFR"), 0u);
}

// Another job that sent a file of the same name since this one was paused owns the
// server's copy now: a retry sends the whole file, it does not continue the other one.
TEST_F(FerryUpload, PausedJobDoesNotContinueWhatAnotherJobSentSince)
{
    const std::string first = PatternBytes(40 * 1000 * 1000, 61), second = PatternBytes(300000, 62);
    std::filesystem::create_directories(m_local + "/first");
    std::filesystem::create_directories(m_local + "/second");
    WriteFile(m_local + "/first/IMG_0001.jpg", first);
    WriteFile(m_local + "/second/IMG_0001.jpg", second);
    StartServer({"--throttle", "1000000"});
    const JobId a = AddJob("first/IMG_0001.jpg", "/pub/IMG_0001.jpg");
    m_uploader->StartThread();
    ASSERT_TRUE(WaitRemoteSize("/pub/IMG_0001.jpg", 1000000));
    m_uploader->PauseJob(a);
    ASSERT_EQ(m_list.GetState(a), JOB_STOPPED);
    const JobId b = AddJob("second/IMG_0001.jpg", "/pub/IMG_0001.jpg");
    m_uploader->WakeWorker();
    ASSERT_TRUE(WaitState(b, JOB_DONE));

    StartServer();
    EXPECT_TRUE(m_uploader->RetryJob(a));
    ASSERT_TRUE(WaitState(a, JOB_DONE)) << "fault " << FaultOf(a);
    EXPECT_TRUE(ReadFile(m_root + "/pub/IMG_0001.jpg") == first);
    EXPECT_EQ(CountCommands("REST"), 0u);
}

// A file rewritten in place or grown while it is sent is never done: the job stops
// saying so, and a retry sends the file as it is now, from the start. What was sent of
// it beside a copy already on the device is of no use and goes at once.
TEST_F(FerryUpload, FileChangedWhileSentIsNeverDoneAndARetrySendsItAnew)
{
    struct Case
    {
        const char* name;
        bool append;
        bool older; // a copy is on the device already
    };
    const std::string older = PatternBytes(300000, 83);
    const std::string temporary = "/pub/" + xFerryUploader::TemporaryName("log.bin").ToStdString();
    for (const Case& c :
         {Case{"rewritten in place", false, false}, Case{"appended to", true, false},
          Case{"rewritten, over a copy on the device", false, true}}) {
        SCOPED_TRACE(c.name);
        const std::string before = PatternBytes(16 * 1000 * 1000, 81);
        WriteFile(m_local + "/log.bin", before);
        std::filesystem::remove(m_root + "/pub/log.bin");
        if (c.older)
            WriteFile(m_root + "/pub/log.bin", older);
        StartServer({"--throttle", "2000000"});
        const JobId id = AddJob("log.bin", "/pub/log.bin");
        m_uploader->StartThread();
        ASSERT_TRUE(WaitRemoteSize(c.older ? temporary : "/pub/log.bin", 500000));
        ASSERT_EQ(m_list.GetState(id), JOB_TRANSFERRING);
        std::string after;
        {
            std::fstream out(m_local + "/log.bin",
                             std::ios::binary | std::ios::in | std::ios::out |
                                 (c.append ? std::ios::app : std::ios::openmode()));
            const std::string bytes = PatternBytes(c.append ? 1000000 : before.size(), 82);
            out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            after = c.append ? before + bytes : bytes;
        }
        bool everDone = false;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (m_list.GetState(id) != JOB_STOPPED && std::chrono::steady_clock::now() < end) {
            everDone = everDone || m_list.GetState(id) == JOB_DONE;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_FALSE(everDone);
        ASSERT_EQ(m_list.GetState(id), JOB_STOPPED);
        EXPECT_EQ(FaultOf(id), FAULT_CHANGED);
        if (c.older) {
            EXPECT_TRUE(ReadFile(m_root + "/pub/log.bin") == older);
            EXPECT_FALSE(FileExists(m_root + temporary));
        }

        StartServer();
        EXPECT_TRUE(m_uploader->RetryJob(id));
        ASSERT_TRUE(WaitState(id, JOB_DONE)) << "fault " << FaultOf(id);
        EXPECT_TRUE(ReadFile(m_root + "/pub/log.bin") == after);
        EXPECT_EQ(CountCommands("REST"), 0u);
        m_uploader->StopThread();
        m_list.Clear();
        std::filesystem::remove(m_server->LogPath());
    }
}

// Sizes past 4 GiB: the server's size is read in 64 bits, the resume offset and the
// final check use it, and only the missing tail is sent (sparse files on both sides).
TEST_F(FerryUpload, ResumesPastFourGibibytes)
{
    StartServer();
    const std::uint64_t held = 5000000000ULL;
    const std::string tail = PatternBytes(100, 71);
    const std::string local = m_local + "/huge.bin";
    WriteFile(local, "");
    std::filesystem::resize_file(local, held);
    {
        std::ofstream out(local, std::ios::binary | std::ios::app);
        out.write(tail.data(), static_cast<std::streamsize>(tail.size()));
    }
    WriteFile(m_root + "/pub/huge.bin", "");
    std::filesystem::resize_file(m_root + "/pub/huge.bin", held);

    // This program had begun the upload of this very file.
    auto job = MakeJob("huge.bin", "/pub/huge.bin");
    ASSERT_TRUE(
        xFerryLocalFile::Stat(job->LocalBytes(), 0, job->m_startedSize, job->m_startedTime));
    job->m_started = true;
    const JobId id = m_list.Append(std::move(job));
    m_uploader->StartThread();
    ASSERT_TRUE(WaitState(id, JOB_DONE)) << "fault " << FaultOf(id);
    EXPECT_EQ(std::filesystem::file_size(m_root + "/pub/huge.bin"), held + tail.size());
    EXPECT_EQ(CountCommands("REST 5000000000"), 1u);
    EXPECT_EQ(m_uploader->TakeByteCount(), tail.size());
    std::ifstream in(m_root + "/pub/huge.bin", std::ios::binary);
    in.seekg(static_cast<std::streamoff>(held));
    std::string got(tail.size(), '\0');
    in.read(&got[0], static_cast<std::streamsize>(got.size()));
    EXPECT_EQ(got, tail);
}

// The file sent is the one planned. What stands at its path when it is sent may have
// changed: a link put there is not followed (nor one put in the place of the file a
// planned link named), anything else that is no file is not read, a missing file fails;
// nothing is sent for them and the server's copy stays as it was. A link planned as
// such still sends the file it named, under the link's name.
TEST_F(FerryUpload, WhatStandsAtAPlannedFileWhenItIsSentIsNeverFollowedThroughALink)
{
    StartServer();
    const std::string secret = "the user's private key";
    WriteFile(m_dir + "/secret.key", secret);
    using Change = std::function<void(const std::string&)>;
    const Change toLink = [&](const std::string& path) {
        std::filesystem::remove(path);
        std::filesystem::create_symlink(m_dir + "/secret.key", path);
    };
    const Change toPipe = [](const std::string& path) {
        std::filesystem::remove(path);
        ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    };
    const Change toFolder = [](const std::string& path) {
        std::filesystem::remove(path);
        std::filesystem::create_directory(path);
    };
    const Change removed = [](const std::string& path) { std::filesystem::remove(path); };
    struct Case
    {
        const char* dropped; // a file in local/, or a link to linkTo beside it
        const char* linkTo;
        const char* changed; // what changes after planning, and how
        Change change;
        JobFault fault;
    };
    const Case cases[] = {
        {"kept.txt", nullptr, nullptr, nullptr, FAULT_NONE},
        {"link.txt", "linked.txt", nullptr, nullptr, FAULT_NONE},
        {"swapped.txt", nullptr, "swapped.txt", toLink, FAULT_NOT_A_FILE},
        {"via.txt", "target.txt", "target.txt", toLink, FAULT_NOT_A_FILE},
        {"pipe.txt", nullptr, "pipe.txt", toPipe, FAULT_NOT_A_FILE},
        {"folder.doc", nullptr, "folder.doc", toFolder, FAULT_NOT_A_FILE},
        {"gone.doc", nullptr, "gone.doc", removed, FAULT_LOCAL_FILE},
    };
    const std::string dated = m_root + "/pub/2011-03-05/";
    std::filesystem::create_directories(dated);
    wxArrayString dropped;
    for (const Case& c : cases) {
        const std::string file = m_local + "/" + (c.linkTo ? c.linkTo : c.dropped);
        WriteFile(file, std::string("bytes of ") + c.dropped);
        if (c.linkTo)
            std::filesystem::create_symlink(file, m_local + "/" + c.dropped);
        WriteFile(dated + c.dropped, "theirs");
        dropped.Add(wxString::FromUTF8(m_local + "/" + c.dropped));
    }
    xFerryPlanner::Settings settings;
    settings.account = "hdk";
    settings.password = "secret";
    settings.ip = "127.0.0.1";
    settings.port = m_server->Port();
    xFerryPlanner planner(true, "/pub", dropped, settings, {},
                          [] { return wxDateTime(5, wxDateTime::Mar, 2011); });
    std::vector<std::unique_ptr<xFerryFTPJob>> jobs;
    while (planner.Step(100, jobs)) {
    }
    ASSERT_EQ(jobs.size(), std::size(cases));
    for (const Case& c : cases)
        if (c.change)
            c.change(m_local + "/" + c.changed);

    const std::vector<JobId> ids = m_list.AppendAll(std::move(jobs));
    m_uploader->StartThread();
    for (size_t i = 0; i < ids.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.dropped);
        ASSERT_TRUE(WaitState(ids[i], c.fault == FAULT_NONE ? JOB_DONE : JOB_STOPPED));
        EXPECT_EQ(FaultOf(ids[i]), c.fault);
        EXPECT_EQ(ReadFile(dated + c.dropped),
                  c.fault == FAULT_NONE ? std::string("bytes of ") + c.dropped : "theirs");
    }
    EXPECT_EQ(CountCommands("STOR"), 2u);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(m_root))
        EXPECT_NE(ReadFile(entry.path().string()), secret) << entry.path();
}

// CR, LF or NUL in a name from the disk or a music tag would end the FTP command and
// start another one: such a job fails and nothing at all is sent for it.
TEST_F(FerryUpload, NamesWithCommandBreaksAreRefused)
{
    StartServer();
    WriteFile(m_local + "/a.txt", "a");
    struct Case
    {
        wxString destination;
        wxString account;
    };
    const Case cases[] = {
        {"/pub/a\r\nDELE b.txt", "hdk"},
        {"/pub/x\nMKD evil/a.txt", "hdk"},
        {wxString("/pub/a", 6) + wxUniChar(0) + "b.txt", "hdk"},
        {"/pub/a.txt", "hdk\r\nDELE b.txt"},
    };
    std::vector<JobId> ids;
    for (const Case& c : cases)
        ids.push_back(AddJob("a.txt", c.destination, c.account));
    m_uploader->StartThread();
    for (JobId id : ids) {
        ASSERT_TRUE(WaitState(id, JOB_STOPPED));
        EXPECT_EQ(FaultOf(id), FAULT_BAD_NAME);
    }
    EXPECT_TRUE(m_server->Commands().empty());
}

// The password goes to the server and nowhere else: not into the log at any level (the
// worker's messages included, which reach the log target when the main thread flushes),
// nor to standard error, whether the login is refused or accepted.
TEST_F(FerryUpload, PasswordNeverReachesTheLogOrStandardError)
{
    const std::string password = "Pw7q-Zk3x-marker";
    StartServer({"--user", "hdk:" + password});
    WriteFile(m_local + "/a.txt", "a");
    auto refused = MakeJob("a.txt", "/pub/refused.txt");
    SetPassword(*refused, wxString::FromUTF8(password + "-wrong"));
    auto accepted = MakeJob("a.txt", "/pub/new/a.txt");
    SetPassword(*accepted, wxString::FromUTF8(password));

    const std::string capture = m_dir + "/stderr.txt";
    std::fflush(stderr);
    const int savedStderr = ::dup(2);
    const int fd = ::open(capture.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    ::dup2(fd, 2);
    ::close(fd);
    const wxLogLevel level = wxLog::GetLogLevel();
    wxLog::SetLogLevel(wxLOG_Max);
    for (const char* mask : {"ftp", "socket", "protocol"})
        wxLog::AddTraceMask(mask);

    const JobId refusedId = m_list.Append(std::move(refused));
    const JobId acceptedId = m_list.Append(std::move(accepted));
    m_uploader->StartThread();
    const bool finished = WaitState(refusedId, JOB_STOPPED) && WaitState(acceptedId, JOB_DONE);
    m_uploader->StopThread();
    wxLog::FlushActive();

    for (const char* mask : {"ftp", "socket", "protocol"})
        wxLog::RemoveTraceMask(mask);
    wxLog::SetLogLevel(level);
    std::fflush(stderr);
    ::dup2(savedStderr, 2);
    ::close(savedStderr);

    ASSERT_TRUE(finished);
    const std::string logged = ReadFile(capture);
    // The worker's own messages were captured: the missing folder was reported.
    EXPECT_NE(logged.find("CWD /pub/new"), std::string::npos) << logged;
    EXPECT_EQ(logged.find(password), std::string::npos) << logged;
    EXPECT_EQ(ReadFile(m_root + "/pub/new/a.txt"), "a");
}

TEST_F(FerryUpload, PauseRetryAndRemoveFromTheJobRows)
{
    // Large enough that the transfer is still going when everything the kernel
    // buffers on the way is full.
    const std::string bytes = PatternBytes(40 * 1000 * 1000, 21);
    WriteFile(m_local + "/big.avi", bytes);
    WriteFile(m_local + "/small.txt", "small");
    StartServer({"--throttle", "1000000"});
    const JobId big = AddJob("big.avi", "/pub/big.avi");
    m_uploader->StartThread();
    ASSERT_TRUE(WaitRemoteSize("/pub/big.avi", 500000));

    // Pause mid-file: stopped with its partial progress, the rest of the queue goes on.
    // (How fast a pause is shows against vsftpd below: this throttled server stops
    // serving the data connection for up to two seconds at a time.)
    m_uploader->PauseJob(big);
    EXPECT_EQ(m_list.GetState(big), JOB_STOPPED);
    EXPECT_EQ(FaultOf(big), FAULT_PAUSED);
    std::uint64_t transferred = 0;
    m_list.Modify(m_list.Find(big), [&](xFerryFTPJob& j) { transferred = j.m_transferred; });
    EXPECT_GT(transferred, 0u);
    EXPECT_LT(transferred, bytes.size());
    const JobId small = AddJob("small.txt", "/pub/small.txt");
    m_uploader->WakeWorker();
    ASSERT_TRUE(WaitState(small, JOB_DONE));

    // A pause that comes after the job finished leaves it done.
    m_uploader->PauseJob(small);
    EXPECT_EQ(m_list.GetState(small), JOB_DONE);

    // Retry resumes at the server's size.
    StartServer();
    EXPECT_TRUE(m_uploader->RetryJob(big));
    ASSERT_TRUE(WaitState(big, JOB_DONE));
    EXPECT_TRUE(ReadFile(m_root + "/pub/big.avi") == bytes);
    EXPECT_EQ(CountCommands("REST "), 1u);

    // Removing the transferring job stops it and the next job still goes.
    StartServer({"--throttle", "1000000"});
    const JobId again = AddJob("big.avi", "/pub/again.avi");
    const JobId after = AddJob("small.txt", "/pub/after.txt");
    m_uploader->WakeWorker();
    ASSERT_TRUE(WaitState(again, JOB_TRANSFERRING));
    EXPECT_TRUE(m_uploader->RemoveJob(again) != nullptr);
    EXPECT_EQ(m_list.GetState(again), -1);
    ASSERT_TRUE(WaitState(after, JOB_DONE));

    // Done jobs are cleared, then cleaned up.
    EXPECT_TRUE(m_uploader->ClearJob(small));
    EXPECT_EQ(m_list.GetState(small), JOB_CLEARED);
    EXPECT_EQ(m_list.RemoveFinished().size(), 3u);
    EXPECT_EQ(m_list.Count(), 0u);
}

TEST_F(FerryUpload, KeptConnectionServesOnlyItsOwnAccount)
{
    m_server->SetOptions({"--user", "hdk:secret:hdk", "--user", "other:secret:other"});
    ASSERT_TRUE(m_server->Start());
    std::filesystem::create_directories(m_root + "/hdk/pub");
    std::filesystem::create_directories(m_root + "/other/pub");
    WriteFile(m_local + "/1.txt", "one");
    WriteFile(m_local + "/2.txt", "two");
    WriteFile(m_local + "/3.txt", "three");
    const JobId one = AddJob("1.txt", "/pub/1.txt");
    const JobId two = AddJob("2.txt", "/pub/2.txt");
    const JobId three = AddJob("3.txt", "/pub/3.txt", "other");
    m_uploader->StartThread();
    for (JobId id : {one, two, three})
        ASSERT_TRUE(WaitState(id, JOB_DONE));
    EXPECT_EQ(ReadFile(m_root + "/hdk/pub/1.txt"), "one");
    EXPECT_EQ(ReadFile(m_root + "/hdk/pub/2.txt"), "two");
    EXPECT_EQ(ReadFile(m_root + "/other/pub/3.txt"), "three");
    EXPECT_EQ(CountCommands("USER "), 2u);
    // Every job says UTF-8; the second job on the kept login starts at the top.
    EXPECT_EQ(CountCommands("OPTS UTF8 ON"), 3u);
    auto lines = m_server->Commands();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "CWD /"), 1);
    auto second = std::find(lines.begin(), lines.end(), "CWD /");
    ASSERT_TRUE(second != lines.end() && second + 1 != lines.end());
    EXPECT_EQ(second[1], "OPTS UTF8 ON");
}

// A kept connection that the server dropped meanwhile is replaced before the next job,
// not reported as that job's failure.
TEST_F(FerryUpload, KeptConnectionThatDiedIsReplaced)
{
    const std::string bytes = PatternBytes(40 * 1000 * 1000, 41);
    WriteFile(m_local + "/big.bin", bytes);
    WriteFile(m_local + "/next.txt", "next");
    StartServer({"--throttle", "1000000"});
    const JobId big = AddJob("big.bin", "/pub/big.bin");
    const JobId next = AddJob("next.txt", "/pub/next.txt");
    m_uploader->StartThread();
    ASSERT_TRUE(WaitRemoteSize("/pub/big.bin", 500000));
    // The worker stops mid-file and keeps the login for the next job of the account.
    m_uploader->StopThread();
    EXPECT_EQ(m_list.GetState(big), JOB_STOPPED);
    m_server->Kill();
    StartServer();
    m_uploader->StartThread();
    ASSERT_TRUE(WaitState(next, JOB_DONE)) << "fault " << FaultOf(next);
    EXPECT_EQ(ReadFile(m_root + "/pub/next.txt"), "next");
}

// The same against vsftpd: a rate-limited upload paused mid-file answers at once and
// resumes, a server killed mid-file leaves a job that a retry finishes, byte-identical.
TEST_F(FerryUpload, VsftpdPausedAndCutUploadsResumeToIdenticalFiles)
{
    const int port = 2121;
    ASSERT_TRUE(m_server->StartVsftpd(port, 2000000));
    const std::string bytes = PatternBytes(12 * 1000 * 1000, 51);
    WriteFile(m_local + "/film.mkv", bytes);
    auto job = MakeJob("film.mkv", "/pub/film.mkv", "anonymous");
    SetPort(*job, port);
    const JobId id = m_list.Append(std::move(job));
    m_uploader->StartThread();
    ASSERT_TRUE(WaitRemoteSize("/pub/film.mkv", 1000000));

    const auto pauseStart = std::chrono::steady_clock::now();
    m_uploader->PauseJob(id);
    // At once: not after the socket's time-out, nor after the server has read all the
    // data still buffered on the way.
    EXPECT_LT(std::chrono::steady_clock::now() - pauseStart, std::chrono::seconds(3));
    EXPECT_EQ(m_list.GetState(id), JOB_STOPPED);
    EXPECT_TRUE(m_uploader->RetryJob(id));
    ASSERT_TRUE(WaitState(id, JOB_TRANSFERRING));
    ASSERT_TRUE(WaitRemoteSize("/pub/film.mkv", 6000000));
    m_server->Kill();
    ASSERT_TRUE(WaitState(id, JOB_STOPPED)) << "state " << m_list.GetState(id);

    ASSERT_TRUE(m_server->StartVsftpd(port));
    m_uploader->TakeByteCount();
    EXPECT_TRUE(m_uploader->RetryJob(id));
    ASSERT_TRUE(WaitState(id, JOB_DONE)) << "fault " << FaultOf(id);
    EXPECT_TRUE(ReadFile(m_root + "/pub/film.mkv") == bytes);
    EXPECT_LT(m_uploader->TakeByteCount(), bytes.size() - 5000000); // resumed, not resent
}

// Jobs are saved on every change, in the toolkit's configuration form, readable by the
// owner only; after a restart the unfinished ones are queued again and finish, a begun
// upload resuming at the server's size.
TEST_F(FerryUpload, TaskFileKeepsUnfinishedJobsAcrossARestart)
{
    const std::string big = PatternBytes(5 * 1000 * 1000, 31);
    WriteFile(m_local + "/big.bin", big);
    WriteFile(m_local + "/b.txt", "bee");
    WriteFile(m_local + "/done.txt", "done");
    const wxString taskPath = wxString::FromUTF8(m_dir + "/FerryTask.conf");
    {
        xFerryTaskFile taskFile(taskPath);
        xFerryFTPList list;
        list.SetTaskFile(&taskFile);
        xFerryUploader uploader(list);
        StartServer({"--throttle", "2000000"});
        auto done = MakeJob("done.txt", "/pub/done.txt");
        const JobId doneId = list.Append(std::move(done));
        uploader.StartThread();
        ASSERT_TRUE([&] {
            for (int i = 0; i < 3000 && list.GetState(doneId) != JOB_DONE; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            return list.GetState(doneId) == JOB_DONE;
        }());
        list.Append(MakeJob("big.bin", "/pub/big.bin"));
        list.Append(MakeJob("b.txt", " /pub/quoted \"b\".txt"));
        uploader.WakeWorker();
        ASSERT_TRUE(WaitRemoteSize("/pub/big.bin", 500000));
        // The program is killed: nothing is saved on the way out.
        m_server->Kill();
        uploader.StopThread();
        list.SetTaskFile(nullptr);
    }

    struct stat st;
    ASSERT_EQ(stat((m_dir + "/FerryTask.conf").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_FALSE(FileExists(m_dir + "/FerryTask.conf.new"));
    const std::string text = ReadFile(m_dir + "/FerryTask.conf");
    EXPECT_NE(text.find("[Task-0]\nFileName=" + m_local + "/big.bin\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Password=c2VjcmV0\n"), std::string::npos);
    EXPECT_NE(text.find("[Task-1]\n"), std::string::npos);
    EXPECT_EQ(text.find("done.txt"), std::string::npos);
    EXPECT_NE(text.find("[Info]\nTask_Num=2\n"), std::string::npos);

    // The toolkit's own writer gives the same text for the same entries.
    {
        wxMemoryInputStream empty("", 0);
        wxFileConfig reference(empty);
        wxMemoryInputStream in(text.data(), text.size());
        wxFileConfig mine(in, wxConvUTF8);
        EXPECT_EQ(mine.Read("/Task-1/Destination", wxString()), " /pub/quoted \"b\".txt");
        for (long i = 0; i < 2; ++i) {
            const wxString g = wxString::Format("/Task-%ld/", i);
            for (const char* key : {"FileName", "Account", "Password", "Destination", "IP", "Port"})
                reference.Write(g + key, mine.Read(g + key, wxString()));
            if (mine.Read(g + "Started", 0L) == 1)
                for (const char* key : {"Started", "StartedSize", "StartedTime"})
                    reference.Write(g + key, mine.Read(g + key, wxString()));
        }
        reference.Write("/Info/Task_Num", 2L);
        wxStringOutputStream out(nullptr, wxConvUTF8);
        reference.Save(out, wxConvUTF8);
        wxString expected = out.GetString();
        expected.Replace("\r\n", "\n");
        EXPECT_EQ(ToWire(expected), text);
    }

    // The restart: the saved jobs come back queued and finish.
    xFerryTaskFile taskFile(taskPath);
    auto jobs = taskFile.Load();
    ASSERT_EQ(jobs.size(), 2u);
    EXPECT_EQ(jobs[0]->m_total, big.size());
    EXPECT_TRUE(jobs[0]->m_started);
    EXPECT_EQ(jobs[1]->Destination(), " /pub/quoted \"b\".txt");
    EXPECT_EQ(jobs[1]->Login().password, "secret");
    for (auto& job : jobs) {
        EXPECT_EQ(job->m_state, JOB_QUEUED);
        SetPort(*job, m_server->Port());
    }
    // The second destination is relative to the login folder: " " is a folder name.
    std::filesystem::create_directories(m_root + "/ ");
    m_list.SetTaskFile(&taskFile);
    auto ids = m_list.AppendAll(std::move(jobs));
    StartServer();
    m_uploader->StartThread();
    for (JobId id : ids)
        ASSERT_TRUE(WaitState(id, JOB_DONE)) << "fault " << FaultOf(id);
    EXPECT_TRUE(ReadFile(m_root + "/pub/big.bin") == big);
    EXPECT_EQ(ReadFile(m_root + "/ /pub/quoted \"b\".txt"), "bee");
    EXPECT_EQ(CountCommands("REST "), 1u);
    EXPECT_NE(ReadFile(m_dir + "/FerryTask.conf").find("Task_Num=0"), std::string::npos);
    m_uploader->StopThread();
    m_list.SetTaskFile(nullptr);
}

// The loader reads what the toolkit's own configuration writer makes of awkward values,
// and every task group, also one beyond the count.
TEST(FerryTaskFile, ReadsWhatTheToolkitWrites)
{
    const std::string dir = MakeTempDir("taskfile");
    const wxString awkward[] = {
        " leading blank",
        "\"quoted\" and \\ back\\slash",
        wxString::FromUTF8("tab\there, Ünïcode é"),
        "trailing blank ",
        "equals=sign;and#hash",
    };
    {
        wxMemoryInputStream empty("", 0);
        wxFileConfig config(empty);
        for (long i = 0; i < 5; ++i) {
            const wxString g = wxString::Format("/Task-%ld/", i);
            config.Write(g + "FileName", "/home/u/" + awkward[i]);
            config.Write(g + "Account", awkward[(i + 1) % 5]);
            config.Write(g + "Password", EncodeStoredPassword(awkward[(i + 2) % 5]));
            config.Write(g + "Destination", "/public/" + awkward[(i + 3) % 5]);
            config.Write(g + "IP", "10.0.0.5");
            config.Write(g + "Port", 2121L + i);
        }
        config.Write("/Task-7/FileName", "/beyond/the/count");
        config.Write("/Info/Task_Num", 5L);
        wxStringOutputStream out(nullptr, wxConvUTF8);
        config.Save(out, wxConvUTF8);
        WriteFile(dir + "/FerryTask.conf", "; written by hand\n" + ToWire(out.GetString()));
    }
    auto jobs = xFerryTaskFile(wxString::FromUTF8(dir + "/FerryTask.conf")).Load();
    ASSERT_EQ(jobs.size(), 6u);
    EXPECT_EQ(jobs[5]->LocalPath(), "/beyond/the/count");
    for (long i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(jobs[i]->LocalPath(), "/home/u/" + awkward[i]);
        EXPECT_EQ(jobs[i]->Login().account, awkward[(i + 1) % 5]);
        EXPECT_EQ(jobs[i]->Login().password, awkward[(i + 2) % 5]);
        EXPECT_EQ(jobs[i]->Destination(), "/public/" + awkward[(i + 3) % 5]);
        EXPECT_EQ(jobs[i]->Login().ip, "10.0.0.5");
        EXPECT_EQ(jobs[i]->Login().port, 2121 + i);
        EXPECT_EQ(jobs[i]->m_state, JOB_QUEUED);
        EXPECT_FALSE(jobs[i]->m_started);
    }

    // A damaged count neither hangs the start-up nor makes jobs of missing groups.
    WriteFile(dir + "/FerryTask.conf",
              "[Task-3]\nFileName=/a\n[Info]\nTask_Num=9223372036854775807\n");
    jobs = xFerryTaskFile(wxString::FromUTF8(dir + "/FerryTask.conf")).Load();
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0]->LocalPath(), "/a");
    std::filesystem::remove_all(dir);
}

// A stop returns only once the worker's thread has ended, however quickly the worker
// saw the stop and left its loop: nothing of it may run on after its object is gone
// (a worker that had ended its loop before the stop looked at it used to crash the
// program now and then, mostly on a busy machine).
TEST(FerryWorker, StopReturnsOnlyOnceTheThreadHasEnded)
{
    xFerryFTPList list;
    xFerryUploader uploader(list);
    for (int i = 0; i < 3000; ++i) {
        uploader.StartThread();
        ASSERT_TRUE(uploader.HasWorker());
        uploader.StopThread();
        ASSERT_FALSE(uploader.HasWorker());
    }
}

TEST(FerryJobList, RetriedJobGoesBeforeQueuedOnes)
{
    xFerryFTPList list;
    const JobId a = list.Append(std::make_unique<xFerryFTPJob>());
    const JobId b = list.Append(std::make_unique<xFerryFTPJob>());
    const JobId c = list.Append(std::make_unique<xFerryFTPJob>());
    EXPECT_EQ(list.NextJob(), a);
    list.SetState(c, JOB_STOPPED);
    list.ChangeState(c, JOB_STOPPED, JOB_REQUEUED);
    EXPECT_EQ(list.NextJob(), c);
    list.SetState(a, JOB_DONE);
    list.SetState(c, JOB_DONE);
    EXPECT_EQ(list.NextJob(), b);
    list.Remove(b);
    EXPECT_EQ(list.NextJob(), 0u);
    EXPECT_NE(a, c);
}

} // namespace
