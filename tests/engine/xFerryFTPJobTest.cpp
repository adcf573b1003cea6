// A job keeps its paths as bytes with shared folders and shares its login: every path
// comes back as it was given, and a long list read from the task file costs under
// 1 KiB a job.
#include <gtest/gtest.h>

#include <malloc.h>

#include <filesystem>
#include <string>

#include <wx/fileconf.h>
#include <wx/sstream.h>

#include "FileNameBytes.h"
#include "FtpTestServer.h"
#include "xFerryFTPList.h"
#include "xFerryTaskFile.h"

using namespace hdktest;

namespace {

TEST(FerryJobRecord, PathsComeBackAsGivenWhateverTheNeighboursShare)
{
    struct Case
    {
        const char* local;
        const char* destination;
        bool destinationFirst;
    };
    // One folder cache for all, as a planner or the task file's reader uses it: folders
    // equal to, inside and above the previous one, and names the remote side renames.
    const Case cases[] = {
        {"/home/u/Trip/a.jpg", "/photo/2011-03-05/Trip/a.jpg", false},
        {"/home/u/Trip/b.jpg", "/photo/2011-03-05/Trip/b.jpg", false},
        {"/home/u/Trip/day 2/c.jpg", "/photo/2011-03-05/Trip/day 2/c.jpg", true},
        {"/home/u/Trip/d.jpg", "/photo/2011-03-05/Trip/renamed.jpg", false},
        {"/home/u/Tri/e.jpg", "/photo/2011-03-05/Tri/e.jpg", true},
        {"/x", "/x", false},
        {"relative", "relative", false},
        {"/folder/", "/pub/folder/", false},
        {"/home/u/caf\xe9/\xff\xfe.mp3", "/music/caf\xe9/\xff\xfe.mp3", false},
        {"/home/u/Trip/a.jpg", "", false},
    };
    xFerryJobFolders folders;
    std::vector<std::unique_ptr<xFerryFTPJob>> jobs;
    for (const Case& c : cases) {
        auto job = std::make_unique<xFerryFTPJob>();
        if (c.destinationFirst)
            job->SetDestination(NameFromBytes(c.destination), &folders);
        job->SetLocalBytes(c.local, &folders);
        if (!c.destinationFirst)
            job->SetDestination(NameFromBytes(c.destination), &folders);
        jobs.push_back(std::move(job));
    }
    for (size_t i = 0; i < jobs.size(); ++i) {
        SCOPED_TRACE(cases[i].local);
        EXPECT_EQ(jobs[i]->LocalBytes(), cases[i].local);
        EXPECT_EQ(jobs[i]->DestinationBytes(), cases[i].destination);
        EXPECT_EQ(jobs[i]->LocalPath(), NameFromBytes(cases[i].local));
        const std::string local = cases[i].local;
        EXPECT_EQ(jobs[i]->LocalName(), NameFromBytes(local.substr(local.rfind('/') + 1)));
    }
    // A path given again replaces the old one whole.
    jobs[0]->SetLocalBytes("/elsewhere/z.jpg");
    EXPECT_EQ(jobs[0]->LocalBytes(), "/elsewhere/z.jpg");
    EXPECT_EQ(jobs[0]->DestinationBytes(), "/photo/2011-03-05/Trip/a.jpg");
}

// The heap in use, where the C library can tell (not under the sanitizers).
size_t HeapInUse()
{
    return mallinfo2().uordblks;
}

TEST(FerryJobRecord, ALongListReadFromTheTaskFileCostsUnderOneKibibyteAJob)
{
    const std::string dir = MakeTempDir("jobmemory");
    const int count = 20000;
    std::string text;
    for (int i = 0; i < count; ++i) {
        const std::string album = "/Some Performer/Album number " + std::to_string(i / 20) + "/";
        const std::string name =
            std::to_string(i % 20) + " - Track title number " + std::to_string(i) + ".mp3";
        text += "[Task-" + std::to_string(i) + "]\nFileName=/home/someone/Music" + album + name +
                "\nAccount=someone\nPassword=c2VjcmV0\nDestination=/music" + album + name +
                "\nIP=10.0.0.5\nPort=21\n";
    }
    text += "[Info]\nTask_Num=" + std::to_string(count) + "\n";
    WriteFile(dir + "/FerryTask.conf", text);
    text = std::string();

    xFerryFTPList list;
    const size_t before = HeapInUse();
    list.AppendAll(xFerryTaskFile(wxString::FromUTF8(dir + "/FerryTask.conf")).Load(), false);
    const size_t after = HeapInUse();
    std::filesystem::remove_all(dir);
    ASSERT_EQ(list.Count(), static_cast<size_t>(count));
    const auto jobs = list.Jobs();
    EXPECT_EQ(jobs[0]->SharedLogin(), jobs[count - 1]->SharedLogin());
    EXPECT_EQ(jobs[count - 1]->LocalBytes(),
              "/home/someone/Music/Some Performer/Album number 999/19 - Track title number "
              "19999.mp3");
    if (before == 0 && after == 0)
        GTEST_SKIP() << "the heap cannot be measured here";
    EXPECT_LT(static_cast<double>(after - before) / count, 1024.0);
}

// HDK.conf's port for new jobs: only one a connection can use is taken, anything else
// (or none) gives FTP's own, so no job is made that can only fail for its port.
TEST(FerryJobRecord, ImporterPortOutsideOneTo65535GivesFtpsOwn)
{
    struct Case
    {
        const char* line;
        int port;
    };
    const Case cases[] = {
        {"Port=0", 21},     {"Port=65536", 21},    {"Port=-1", 21},
        {"Port=21", 21},    {"Port=65535", 65535}, {"Port=2121", 2121},
        {"Port=21abc", 21}, {"Port=", 21},         {"Port=4294967317", 21},
        {"", 21},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        wxStringInputStream text(wxString("[xFerry]\nIP=10.0.0.5\n") + c.line + "\n");
        const wxFileConfig config(text);
        EXPECT_EQ(ReadImporterPort(config), c.port);
    }
}

} // namespace
