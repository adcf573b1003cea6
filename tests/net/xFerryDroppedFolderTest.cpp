// Uploads of a dropped folder send only what is inside it, whatever is put in the place of
// one of its folders after planning, also when the jobs waited in the task file.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <thread>

#include "FtpTestServer.h"
#include "xFerryFTPList.h"
#include "xFerryPlanner.h"
#include "xFerryTaskFile.h"
#include "xFerryUploader.h"

using namespace hdktest;

namespace {

class FerryDroppedFolder : public FtpTestBed
{
protected:
    FerryDroppedFolder() : FtpTestBed("dropped") {}

    std::vector<std::unique_ptr<xFerryFTPJob>> Plan(const std::string& folder)
    {
        xFerryPlanner::Settings settings;
        settings.account = "hdk";
        settings.password = "secret";
        settings.ip = "127.0.0.1";
        settings.port = m_server->Port();
        wxArrayString dropped;
        dropped.Add(wxString::FromUTF8(folder));
        xFerryPlanner planner(true, "/pub", dropped, settings, {},
                              [] { return wxDateTime(5, wxDateTime::Mar, 2011); });
        std::vector<std::unique_ptr<xFerryFTPJob>> jobs;
        while (planner.Step(100, jobs)) {
        }
        return jobs;
    }

    // The jobs as the next start reads them back from the task file.
    std::vector<std::unique_ptr<xFerryFTPJob>>
    Restart(const std::vector<std::unique_ptr<xFerryFTPJob>>& jobs, const std::string& path)
    {
        std::string text;
        xFerryTaskFile::TaskWriter writer(text);
        for (const auto& job : jobs)
            writer.Add(*job);
        writer.Finish();
        xFerryTaskFile file(wxString::FromUTF8(path));
        EXPECT_TRUE(file.Write(text));
        auto loaded = file.Load();
        EXPECT_TRUE(file.GetKeptAside().empty());
        return loaded;
    }

    // Runs the jobs to their end: the fault of each by its destination, FAULT_NONE for done.
    std::map<std::string, JobFault> Upload(std::vector<std::unique_ptr<xFerryFTPJob>> jobs)
    {
        xFerryFTPList list;
        std::vector<std::string> names;
        for (const auto& job : jobs)
            names.push_back(job->Destination().utf8_str().data());
        const std::vector<JobId> ids = list.AppendAll(std::move(jobs));
        xFerryUploader uploader(list);
        uploader.SetTimeout(10);
        uploader.StartThread();
        std::map<std::string, JobFault> faults;
        for (size_t i = 0; i < ids.size(); ++i) {
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            while (list.GetState(ids[i]) != JOB_DONE && list.GetState(ids[i]) != JOB_STOPPED &&
                   std::chrono::steady_clock::now() < end)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            JobFault fault = FAULT_CONNECT;
            if (auto job = list.Find(ids[i]))
                list.Modify(job, [&](xFerryFTPJob& j) {
                    fault = j.m_state == JOB_DONE ? FAULT_NONE : j.m_fault;
                });
            faults[names[i]] = fault;
        }
        uploader.StopThread();
        list.Clear();
        return faults;
    }
};

} // namespace

// sub/ and far/ are swapped for links to a folder outside that holds files of the same
// names. Their files are refused as "not a file", the link into far/ as well; the rest,
// and a link that names a file inside, are sent. So they are when the folder was dropped
// through a link to it, as a user's folder may lie.
TEST_F(FerryDroppedFolder, AFolderSwappedForALinkSendsNothingFromOutside)
{
    ASSERT_TRUE(m_server->Start());
    const struct
    {
        const char* tag;
        bool restart;
        bool throughLink; // dropped as a link to the folder
    } variants[] = {
        {"planned", false, false},
        {"restart", true, false},
        {"link", true, true},
    };
    for (const auto& v : variants) {
        SCOPED_TRACE(v.tag);
        const std::string tag = v.tag;
        const std::string drop = m_local + "/" + tag + "/drop";
        const std::string outside = m_local + "/" + tag + "/outside";
        const struct
        {
            const char* path; // in the dropped folder
            JobFault fault;
        } cases[] = {
            {"keep.txt", FAULT_NONE},         {"ln.txt", FAULT_NONE}, // a link to other/real.txt
            {"far-ln.txt", FAULT_NOT_A_FILE},                         // a link to far/t.txt
            {"sub/f.txt", FAULT_NOT_A_FILE},  {"sub/deeper/g.txt", FAULT_NOT_A_FILE},
            {"other/real.txt", FAULT_NONE},   {"far/t.txt", FAULT_NOT_A_FILE},
        };
        for (const auto& c : cases) {
            const std::string name = c.path;
            if (name.find("ln.txt") != std::string::npos)
                continue;
            std::filesystem::create_directories(
                std::filesystem::path(drop + "/" + name).parent_path());
            std::filesystem::create_directories(
                std::filesystem::path(outside + "/" + name).parent_path());
            WriteFile(drop + "/" + name, "inside " + name);
            // The same names beyond the swapped folders' links.
            for (const char* swapped : {"sub/", "far/"})
                if (name.rfind(swapped, 0) == 0) {
                    const std::string beyond = outside + "/" + name.substr(4);
                    std::filesystem::create_directories(
                        std::filesystem::path(beyond).parent_path());
                    WriteFile(beyond, "outside " + name);
                }
        }
        std::filesystem::create_symlink("other/real.txt", drop + "/ln.txt");
        std::filesystem::create_symlink("far/t.txt", drop + "/far-ln.txt");

        const std::string dropped = v.throughLink ? m_local + "/" + tag + "/link" : drop;
        if (v.throughLink)
            std::filesystem::create_directory_symlink("drop", dropped);
        auto jobs = Plan(dropped);
        ASSERT_EQ(jobs.size(), std::size(cases));
        if (v.restart)
            jobs = Restart(jobs, m_dir + "/" + tag + ".conf");
        for (const char* swapped : {"sub", "far"}) {
            std::filesystem::remove_all(drop + "/" + swapped);
            std::filesystem::create_symlink(outside, drop + "/" + swapped);
        }
        const auto faults = Upload(std::move(jobs));

        const std::string dated =
            std::string("/pub/2011-03-05/") + (v.throughLink ? "link/" : "drop/");
        for (const auto& c : cases) {
            SCOPED_TRACE(c.path);
            const auto fault = faults.find(dated + c.path);
            ASSERT_NE(fault, faults.end());
            EXPECT_EQ(fault->second, c.fault);
        }
        EXPECT_EQ(ReadFile(m_root + dated + "ln.txt"), "inside other/real.txt");
        for (const auto& entry : std::filesystem::recursive_directory_iterator(m_root)) {
            const std::string bytes = entry.is_regular_file() ? ReadFile(entry.path()) : "";
            EXPECT_EQ(bytes.rfind("outside", 0), std::string::npos) << entry.path();
        }
        std::filesystem::remove_all(m_root + "/pub/2011-03-05");
    }
}
