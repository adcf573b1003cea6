// Reading the task file safely: only a regular file of a sane size is read, every
// readable task is kept whatever the count says, names come back as the very bytes
// they were, and a file that cannot be understood is kept aside, never lost.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <climits>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "FileNameBytes.h"
#include "FtpTestServer.h"
#include "TaskFileBound.h"
#include "xFerryFTPList.h"
#include "xFerryPlanner.h"
#include "xFerryTaskFile.h"
#include "xFerryUploader.h"

using namespace hdktest;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

namespace {

std::string Task(int n, const std::string& file, const std::string& port = "21")
{
    return "[Task-" + std::to_string(n) + "]\nFileName=" + file +
           "\nAccount=hdk\nPassword=c2VjcmV0\nDestination=/pub/x\nIP=10.0.0.5\nPort=" + port + "\n";
}

// The files kept aside beside the task file.
std::vector<std::string> KeptAside(const std::string& dir)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().rfind("FerryTask.conf.unreadable-", 0) == 0)
            names.push_back(entry.path().string());
    std::sort(names.begin(), names.end());
    return names;
}

class FerryTaskFileSafety : public testing::Test
{
protected:
    void SetUp() override
    {
        m_dir = MakeTempDir("tasksafe");
        m_path = m_dir + "/FerryTask.conf";
    }
    void TearDown() override { fs::remove_all(m_dir); }

    std::string m_dir, m_path;
};

TEST_F(FerryTaskFileSafety, WhatIsNotARegularFileOfASaneSizeIsNeverReadAndIsKeptAside)
{
    struct Case
    {
        const char* name;
        std::function<void(const std::string& path, const std::string& dir)> make;
    };
    const Case cases[] = {
        {"link to /dev/zero",
         [](const std::string& p, const std::string&) { fs::create_symlink("/dev/zero", p); }},
        {"link to a task file",
         [](const std::string& p, const std::string& dir) {
             WriteFile(dir + "/elsewhere.conf", Task(0, "/a"));
             fs::create_symlink(dir + "/elsewhere.conf", p);
         }},
        {"pipe",
         [](const std::string& p, const std::string&) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
        {"folder", [](const std::string& p, const std::string&) { fs::create_directory(p); }},
        {"file past the size bound",
         [](const std::string& p, const std::string&) {
             WriteFile(p, Task(0, "/a"));
             fs::resize_file(p, xFerryTaskFile::s_maxSize + 1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.make(m_path, m_dir);
        xFerryTaskFile file(wxString::FromUTF8(m_path));
        const auto start = Clock::now();
        EXPECT_TRUE(file.Load().empty());
        EXPECT_LT(Clock::now() - start, std::chrono::seconds(1));
        // Moved aside as it stood: the name is free for the next save, nothing was lost.
        EXPECT_FALSE(fs::exists(fs::symlink_status(m_path)));
        ASSERT_EQ(KeptAside(m_dir).size(), 1u);
        EXPECT_EQ(NameToBytes(file.GetKeptAside()), KeptAside(m_dir)[0]);
        fs::remove_all(KeptAside(m_dir)[0]);
    }
    EXPECT_EQ(ReadFile(m_dir + "/elsewhere.conf"), Task(0, "/a"));
}

TEST_F(FerryTaskFileSafety, EveryReadableTaskIsKeptWhateverTheCountSays)
{
    for (const char* count :
         {"-5", "0", "1", "9223372036854775807", "99999999999999999999", "many"}) {
        SCOPED_TRACE(count);
        const std::string text =
            Task(0, "/a") + Task(2, "/c") + Task(1, "/b") + "[Info]\nTask_Num=" + count + "\n";
        WriteFile(m_path, text);
        xFerryTaskFile file(wxString::FromUTF8(m_path));
        auto jobs = file.Load();
        ASSERT_EQ(jobs.size(), 3u);
        EXPECT_EQ(jobs[0]->LocalPath(), "/a");
        EXPECT_EQ(jobs[1]->LocalPath(), "/b");
        EXPECT_EQ(jobs[2]->LocalPath(), "/c");
        EXPECT_TRUE(file.GetKeptAside().empty());
        // Nothing was damaged: the file stays as it is until the list is saved.
        EXPECT_EQ(ReadFile(m_path), text);
    }
}

// A Linux name is bytes: a Latin-1 name is read, found on the disk and written back as
// the same bytes, and the other jobs' names stay as they were.
TEST_F(FerryTaskFileSafety, NamesRoundTripByteForByte)
{
    const std::string latin1 = m_dir + "/caf\xe9 \xc0 la cr\xe8me.jpg";
    const std::string utf8 = m_dir + "/caf\xc3\xa9.jpg";
    WriteFile(latin1, "12345");
    WriteFile(utf8, "123");
    WriteFile(m_path, Task(0, latin1) + Task(1, utf8) + "[Info]\nTask_Num=2\n");
    xFerryTaskFile file(wxString::FromUTF8(m_path));
    auto jobs = file.Load();
    ASSERT_EQ(jobs.size(), 2u);
    EXPECT_EQ(NameToBytes(jobs[0]->LocalPath()), latin1);
    EXPECT_EQ(jobs[0]->m_total, 5u);
    EXPECT_EQ(jobs[1]->LocalPath(), wxString::FromUTF8(utf8));
    EXPECT_EQ(jobs[1]->m_total, 3u);
    EXPECT_EQ(NameForDisplay(jobs[0]->LocalName()),
              wxString(L"caf\u00e9 \u00c0 la cr\u00e8me.jpg"));

    std::string text;
    xFerryTaskFile::TaskWriter writer(text);
    for (const auto& job : jobs)
        writer.Add(*job);
    writer.Finish();
    EXPECT_EQ(text, ReadFile(m_path));
}

// The file itself may live under a name that is not UTF-8: it is written where it is read.
TEST_F(FerryTaskFileSafety, ATaskFileUnderALatin1FolderIsWrittenWhereItIsRead)
{
    const std::string folder = m_dir + "/donn\xe9" "es";
    ASSERT_TRUE(fs::create_directory(folder));
    xFerryTaskFile file(NameFromBytes(folder + "/FerryTask.conf"));
    ASSERT_TRUE(file.Write(Task(0, "/a") + "[Info]\nTask_Num=1\n"));
    EXPECT_EQ(ReadFile(folder + "/FerryTask.conf"), Task(0, "/a") + "[Info]\nTask_Num=1\n");
    auto jobs = file.Load();
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0]->LocalPath(), "/a");
}

// A port outside 1 to 65535 is no port: the job is kept, fails with a state that says
// so when it is taken, and is written back as 0; the file is kept aside since it cannot
// be written back as it was. The other tasks, and an over-long line's neighbours, load as
// they are.
TEST_F(FerryTaskFileSafety, DamagedEntriesFailTheirJobOrAreSkippedAndTheFileIsKeptAside)
{
    const std::string original = Task(0, "/a", "99999999999") + Task(1, "/b", "0") +
                                 Task(2, "/c", "-21") + Task(3, "/d", "2121") +
                                 "[Task-4]\nFileName=/" +
                                 std::string(xFerryTaskFile::MAX_LINE + 1, 'x') + "\n" +
                                 Task(5, "/f") + "garbage line\n[Info]\nTask_Num=6\n";
    WriteFile(m_path, original);
    xFerryTaskFile file(wxString::FromUTF8(m_path));
    auto jobs = file.Load();
    ASSERT_EQ(jobs.size(), 5u); // the task of the over-long line names no file
    EXPECT_EQ(jobs[0]->Login().port, 0);
    EXPECT_EQ(jobs[1]->Login().port, 0);
    EXPECT_EQ(jobs[2]->Login().port, 0);
    EXPECT_EQ(jobs[3]->Login().port, 2121);
    EXPECT_EQ(jobs[4]->LocalPath(), "/f");

    // Kept aside as a copy, once: what was read takes the file's place at once, so the
    // next start, even one that comes before any save, reads the same jobs and keeps
    // nothing aside again; nor does the start after the list was saved.
    ASSERT_EQ(KeptAside(m_dir).size(), 1u);
    EXPECT_EQ(ReadFile(KeptAside(m_dir)[0]), original);
    for (int start = 2; start <= 3; ++start) {
        SCOPED_TRACE(start);
        xFerryTaskFile again(wxString::FromUTF8(m_path));
        auto read = again.Load();
        EXPECT_TRUE(again.GetKeptAside().empty());
        ASSERT_EQ(read.size(), 5u);
        EXPECT_EQ(read[0]->Login().port, 0);
        EXPECT_EQ(read[3]->Login().port, 2121);
        EXPECT_EQ(read[4]->LocalPath(), "/f");
        xFerryFTPList saved;
        saved.AppendAll(std::move(read), false);
        saved.SetTaskFile(&again);
        saved.Save();
        saved.SetTaskFile(nullptr);
    }
    ASSERT_EQ(KeptAside(m_dir).size(), 1u);
    EXPECT_EQ(ReadFile(KeptAside(m_dir)[0]), original);

    xFerryFTPList list;
    xFerryUploader uploader(list);
    const JobId id = list.Append(std::move(jobs[0]));
    EXPECT_EQ(uploader.UploadJob(id), -1);
    list.Modify(list.Find(id), [](xFerryFTPJob& j) {
        EXPECT_EQ(j.m_state, JOB_STOPPED);
        EXPECT_EQ(j.m_fault, FAULT_BAD_PORT);
    });
}

// The file holds the FTP passwords: one left readable by others is its owner's alone once
// read, and stays so when the list is written again.
TEST_F(FerryTaskFileSafety, ATaskFileReadableByOthersIsMadePrivate)
{
    WriteFile(m_path, Task(0, "/a") + "[Info]\nTask_Num=1\n");
    ASSERT_EQ(::chmod(m_path.c_str(), 0644), 0);
    auto mode = [&] {
        struct stat st;
        return ::lstat(m_path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
    };
    xFerryTaskFile file(wxString::FromUTF8(m_path));
    xFerryFTPList list;
    list.AppendAll(file.Load(), false);
    EXPECT_EQ(mode(), 0600u);
    list.SetTaskFile(&file);
    list.Save();
    EXPECT_EQ(mode(), 0600u);
    list.SetTaskFile(nullptr);
}

// The list takes no job that could make its file larger than the reader takes, however far
// its jobs get: a list filled to the bound, every job then marked started with the widest
// progress there is, is written and read back whole. The job that did not fit is handed
// back, and fits once another job leaves.
TEST_F(FerryTaskFileSafety, AListFilledToItsBoundIsReadBackWhole)
{
    const TaskFileBound bound(64 * 1024);
    xFerryTaskFile file(wxString::FromUTF8(m_path));
    xFerryFTPList list;
    list.SetTaskFile(&file);
    const auto logins = {std::make_shared<const xFerryLogin>(xFerryLogin{"10.0.0.5", 21, "hdk", "s"}),
                         std::make_shared<const xFerryLogin>(
                             xFerryLogin{"10.0.0.6", 2121, " \"quoted\" \\ name", "p\\w"})};
    xFerryFTPList::Refused refused;
    std::vector<JobId> ids;
    for (int n = 0; refused.overflow.empty();) {
        // A few at a time, as a drop's steps add them; names of many lengths, some escaped.
        std::vector<std::unique_ptr<xFerryFTPJob>> jobs;
        for (int k = 0; k < 5; ++k, ++n) {
            auto job = std::make_unique<xFerryFTPJob>();
            const std::string name = std::to_string(n) + std::string(n * 37 % 400, "a\\\t"[n % 3]);
            job->SetLocalBytes("/no/such/" + name);
            job->SetDestination(wxString::FromUTF8("/pub/" + name));
            job->SetLogin(logins.begin()[n % 2]);
            jobs.push_back(std::move(job));
        }
        for (JobId id : list.AppendAll(std::move(jobs), true, &refused))
            ids.push_back(id);
    }
    ASSERT_GT(ids.size(), 50u);
    EXPECT_TRUE(refused.unreadable.empty());
    list.VisitJobs([&](const xFerryFTPList::JobPtr& job) {
        job->m_started = true;
        job->m_temporary = true;
        job->m_startedSize = UINT64_MAX;
        job->m_startedTime = INT64_MIN;
    });
    list.Save();
    const size_t size = fs::file_size(m_path);
    EXPECT_LE(size, xFerryTaskFile::s_maxSize);
    EXPECT_GT(size, xFerryTaskFile::s_maxSize * 3 / 4);
    auto jobs = xFerryTaskFile(wxString::FromUTF8(m_path)).Load();
    EXPECT_EQ(jobs.size(), ids.size());
    EXPECT_TRUE(KeptAside(m_dir).empty());

    // A job that takes as much room as the refused one leaves.
    const size_t room = xFerryTaskFile::TaskWriter().MaxSize(*refused.overflow.front());
    JobId leaving = 0;
    list.VisitJobs([&](const xFerryFTPList::JobPtr& job) {
        if (!leaving && xFerryTaskFile::TaskWriter().MaxSize(*job) >= room)
            leaving = job->m_id;
    });
    ASSERT_NE(list.Remove(leaving), nullptr);
    std::vector<std::unique_ptr<xFerryFTPJob>> last;
    last.push_back(std::move(refused.overflow.front()));
    EXPECT_EQ(list.AppendAll(std::move(last), true, &refused).size(), 1u);
    list.SetTaskFile(nullptr);
}

// A job whose line the reader would skip is refused where it is made: a music tag of
// 64 KiB makes such a destination. It is left out alone, the jobs after it are added; a
// long tag that fits is written and read back whole.
TEST_F(FerryTaskFileSafety, AJobWhoseLineCouldNotBeReadBackIsRefusedWhenAdded)
{
    const std::string dropped = m_dir + "/drop";
    fs::create_directory(dropped);
    for (const char* name : {"a.mp3", "b.mp3", "c.mp3"})
        WriteFile(dropped + "/" + name, "x");
    const std::map<std::string, std::string> performers = {
        {"a.mp3", std::string(60 * 1024, 'p')},
        {"b.mp3", std::string(64 * 1024, 'q')},
        {"c.mp3", "Short"},
    };
    xFerryPlanner::Settings settings;
    settings.ip = "10.0.0.5";
    settings.shares.Add("music,rw");
    xFerryPlanner planner(
        false, wxString(),
        [&] {
            wxArrayString paths;
            for (const auto& p : performers)
                paths.Add(wxString::FromUTF8(dropped + "/" + p.first));
            return paths;
        }(),
        settings,
        [&](const wxString& path, wxString& performer, wxString&) {
            performer = wxString::FromUTF8(performers.at(fs::path(path.ToStdString()).filename()));
        });
    std::vector<std::unique_ptr<xFerryFTPJob>> jobs;
    while (planner.Step(10, jobs)) {
    }
    ASSERT_EQ(jobs.size(), 3u);

    xFerryTaskFile file(wxString::FromUTF8(m_path));
    xFerryFTPList list;
    list.SetTaskFile(&file);
    xFerryFTPList::Refused refused;
    EXPECT_EQ(list.AppendAll(std::move(jobs), true, &refused).size(), 2u);
    list.SetTaskFile(nullptr);
    EXPECT_TRUE(refused.overflow.empty());
    ASSERT_EQ(refused.unreadable.size(), 1u);
    EXPECT_EQ(refused.unreadable[0]->LocalName(), "b.mp3");

    auto read = xFerryTaskFile(wxString::FromUTF8(m_path)).Load();
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0]->Destination(),
              wxString::FromUTF8("/music/" + performers.at("a.mp3") + "/a.mp3"));
    EXPECT_EQ(read[1]->Destination(), "/music/Short/c.mp3");
    EXPECT_TRUE(KeptAside(m_dir).empty());
}

// The copies of removed jobs still on their devices come back with their logins; a
// group of them that does not say where its copy lies is damage, like any other.
TEST_F(FerryTaskFileSafety, RemovedJobsCopiesAreReadBackAndDamagedOnesKeptAside)
{
    const std::string removed = ";hdk:[Removed-0]\n;hdk:Account=hdk\n;hdk:Password=c2VjcmV0\n"
                                ";hdk:Destination=/pub/a b.mkv\n;hdk:IP=10.0.0.5\n;hdk:Port=2121\n";
    struct Case
    {
        const char* name;
        std::string text;
        size_t leftovers;
        bool keptAside;
    };
    const Case cases[] = {
        {"with a job", Task(0, "/a") + removed + "[Info]\nTask_Num=1\n", 1, false},
        {"alone, after the count", "[Info]\nTask_Num=0\n" + removed, 1, false},
        {"without its destination", ";hdk:[Removed-0]\n;hdk:IP=10.0.0.5\n[Info]\nTask_Num=0\n", 0,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(m_dir);
        fs::create_directory(m_dir);
        WriteFile(m_path, c.text);
        xFerryTaskFile file(wxString::FromUTF8(m_path));
        file.Load();
        const std::vector<xFerryLeftover> leftovers = file.TakeLeftovers();
        ASSERT_EQ(leftovers.size(), c.leftovers);
        EXPECT_EQ(!file.GetKeptAside().empty(), c.keptAside);
        if (c.leftovers) {
            EXPECT_EQ(leftovers[0].destination, "/pub/a b.mkv");
            EXPECT_TRUE(*leftovers[0].login == (xFerryLogin{"10.0.0.5", 2121, "hdk", "secret"}));
        }
    }
}

// An older HDK knows only the keys below and takes lines that begin with ';' for comments:
// a started job of a dropped folder and a removed job's copy give it nothing else, so it
// keeps the file; read here, the dropped folder and the copy come back.
TEST_F(FerryTaskFileSafety, AnOlderReaderFindsOnlyTheKeysItKnows)
{
    const std::string local = "/home/u/drop/sub/a.txt";
    auto job = std::make_unique<xFerryFTPJob>();
    job->SetLocalBytes(local);
    ASSERT_TRUE(job->SetRootLength(local.find("/sub")));
    job->SetDestination("/pub/drop/sub/a.txt");
    job->SetLogin(xFerryLogin{"10.0.0.5", 21, "hdk", "s"});
    job->m_started = true;
    job->m_temporary = true;
    job->m_startedSize = 5;
    job->m_startedTime = 7;
    std::string text;
    xFerryTaskFile::TaskWriter writer(text);
    writer.Add(*job);
    writer.Add(xFerryLeftover{job->SharedLogin(), "/pub/b.txt"});
    writer.Finish();

    const std::set<std::string> known = {"FileName",    "Account", "Password", "Destination",
                                         "IP",          "Port",    "Started",  "StartedSize",
                                         "StartedTime", "Task_Num"};
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line[0] == ';' || line[0] == '[')
            continue;
        EXPECT_EQ(known.count(line.substr(0, line.find('='))), 1u) << line;
    }

    WriteFile(m_path, text);
    xFerryTaskFile file(wxString::FromUTF8(m_path));
    auto read = file.Load();
    EXPECT_TRUE(file.GetKeptAside().empty());
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0]->LocalBytes(), local);
    EXPECT_EQ(read[0]->RootLength(), job->RootLength());
    ASSERT_EQ(file.TakeLeftovers().size(), 1u);
}

// A generous limit that holds under the sanitizers on a loaded machine too (34 s
// there, 1.5 s in an optimised build): the time itself is measured in the benchmark.
TEST_F(FerryTaskFileSafety, TwoHundredThousandJobsLoad)
{
    std::string text;
    for (int i = 0; i < 200000; ++i)
        text += Task(i, "/no/such/folder/file" + std::to_string(i) + ".jpg");
    text += "[Info]\nTask_Num=200000\n";
    WriteFile(m_path, text);
    xFerryTaskFile file(wxString::FromUTF8(m_path));
    const auto start = Clock::now();
    auto jobs = file.Load();
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(150));
    ASSERT_EQ(jobs.size(), 200000u);
    EXPECT_EQ(jobs.back()->LocalName(), "file199999.jpg");
    EXPECT_TRUE(file.GetKeptAside().empty());
}

} // namespace

namespace {

// With background saves (the job page), a change to a long list returns at once and is
// written moments later; turning them off writes what is still pending.
TEST_F(FerryTaskFileSafety, ChangesToALongListAreSavedWithoutWaitingForTheWrite)
{
    xFerryTaskFile file(wxString::FromUTF8(m_path));
    xFerryFTPList list;
    list.SetTaskFile(&file);
    std::vector<std::unique_ptr<xFerryFTPJob>> jobs;
    for (int i = 0; i < 100000; ++i) {
        auto job = std::make_unique<xFerryFTPJob>();
        job->SetLocalPath("/no/such/folder/file" + std::to_string(i) + ".jpg");
        jobs.push_back(std::move(job));
    }
    const std::vector<JobId> ids = list.AppendAll(std::move(jobs));
    list.SetBackgroundSaves(true);

    // The median: a loaded machine may preempt the saver while it holds the lock for a
    // moment; a save in the caller's thread costs every time (the last change below).
    std::vector<std::chrono::nanoseconds> times;
    for (int i = 0; i < 21; ++i) {
        const auto start = Clock::now();
        list.Remove(ids[i]);
        times.push_back(std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start));
    }
    std::sort(times.begin(), times.end());

    list.SetBackgroundSaves(false);
    const std::string text = ReadFile(m_path);
    EXPECT_EQ(text.find("FileName=/no/such/folder/file20.jpg\n"), std::string::npos);
    EXPECT_NE(text.find("[Task-0]\nFileName=/no/such/folder/file21.jpg\n"), std::string::npos);
    EXPECT_NE(text.find("Task_Num=99979\n"), std::string::npos);
    // A change saved in the caller's thread: about 45 ms here, ten times that under
    // ThreadSanitizer, where the changes above take a few milliseconds each.
    const auto start = Clock::now();
    list.Remove(ids[21]);
    const auto saved = Clock::now() - start;
    EXPECT_LT(times[times.size() / 2] * 2, saved);
    list.SetTaskFile(nullptr);
}

} // namespace
