// Planning drops: destinations by share and by kind, folder structure, music folders
// from tags, and walks that stay inside what was dropped.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>

#include "FileNameBytes.h"
#include "FtpTestServer.h"
#include "MediaType.h"
#include "xFerryPlanner.h"

using namespace hdktest;

namespace {

const wxDateTime PLAN_DAY(5, wxDateTime::Mar, 2011, 23, 59, 0);

xFerryPlanner::Settings DeviceWith(std::initializer_list<const char*> shares)
{
    xFerryPlanner::Settings settings;
    settings.account = "anna";
    settings.password = "pw";
    settings.ip = "10.0.0.9";
    settings.port = 2121;
    for (const char* share : shares)
        settings.shares.Add(share);
    return settings;
}

wxArrayString Paths(std::initializer_list<std::string> paths)
{
    wxArrayString list;
    for (const std::string& path : paths)
        list.Add(wxString::FromUTF8(path));
    return list;
}

// Plans a whole drop in steps of two files: (local path, destination) of every job.
std::vector<std::pair<std::string, std::string>> PlanAll(bool shareMode, const wxString& share,
                                                         const wxArrayString& paths,
                                                         const xFerryPlanner::Settings& settings,
                                                         xFerryPlanner::TagReader tags)
{
    xFerryPlanner planner(shareMode, share, paths, settings, tags, [] { return PLAN_DAY; });
    std::vector<std::unique_ptr<xFerryFTPJob>> jobs;
    while (planner.Step(2, jobs)) {
    }
    std::vector<std::pair<std::string, std::string>> planned;
    for (const auto& job : jobs) {
        EXPECT_EQ(job->m_state, JOB_QUEUED);
        planned.emplace_back(job->LocalPath().utf8_str(), job->Destination().utf8_str());
    }
    return planned;
}

// The destinations by local path.
std::map<std::string, std::string> Plan(bool shareMode, const wxString& share,
                                        const wxArrayString& paths,
                                        const xFerryPlanner::Settings& settings,
                                        xFerryPlanner::TagReader tags = {})
{
    const auto planned = PlanAll(shareMode, share, paths, settings, tags);
    std::map<std::string, std::string> destinations(planned.begin(), planned.end());
    EXPECT_EQ(destinations.size(), planned.size()) << "a file was planned twice";
    return destinations;
}

// The local paths by destination: two links to one file make two jobs of that file.
std::map<std::string, std::string> PlanByDestination(bool shareMode, const wxString& share,
                                                     const wxArrayString& paths,
                                                     const xFerryPlanner::Settings& settings)
{
    std::map<std::string, std::string> locals;
    const auto planned = PlanAll(shareMode, share, paths, settings, {});
    for (const auto& job : planned)
        locals[job.second] = job.first;
    EXPECT_EQ(locals.size(), planned.size()) << "a destination was planned twice";
    return locals;
}

class Planner : public testing::Test
{
protected:
    void SetUp() override { m_dir = MakeTempDir("planner"); }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    std::string Make(const std::string& rel, const std::string& bytes = "x")
    {
        const std::string path = m_dir + "/" + rel;
        std::system(("mkdir -p \"$(dirname '" + path + "')\"").c_str());
        WriteFile(path, bytes);
        return path;
    }

    std::string m_dir;
};

} // namespace

TEST(PlannerRules, DestinationsAndTargets)
{
    struct Case
    {
        const char* base;
        bool dated;
        const char* relative;
        const char* name;
        const char* want;
    } cases[] = {
        {"public", true, "Holiday/Day1/", "img01.jpg", "public/2011-03-05/Holiday/Day1/img01.jpg"},
        {"/photo", true, "", "img01.jpg", "/photo/2011-03-05/img01.jpg"},
        {"/music/P/A", false, "", "song.mp3", "/music/P/A/song.mp3"},
        {"/admin/download/torrent", false, "", "a.torrent", "/admin/download/torrent/a.torrent"},
        // No writable share: the destination starts at the top with the date folder.
        {"", true, "", "notes", "/2011-03-05/notes"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(xFerryPlanner::Destination(c.base, c.dated, "2011-03-05", c.relative, c.name),
                  c.want);

    // Share names are searched case-sensitively in the whole entry.
    struct Targets
    {
        std::initializer_list<const char*> shares;
        const char* music;
        const char* photo;
        const char* video;
    } targets[] = {
        {{"Music,rw", "Photos,rw", "Video,rw"}, "/public", "/public", "/public"},
        {{"music,rw", "photo,r", "myvideos,rw"}, "/music", "/photo", "/video"},
        {{}, "/public", "/public", "/public"},
    };
    for (const Targets& t : targets) {
        const auto got = xFerryPlanner::AutoTargets(DeviceWith(t.shares).shares);
        EXPECT_EQ(got.music, t.music);
        EXPECT_EQ(got.photo, t.photo);
        EXPECT_EQ(got.video, t.video);
    }
}

TEST(PlannerRules, MediaTypeByExtension)
{
    struct Case
    {
        const char* path;
        MediaType want;
    } cases[] = {
        {"/drop/folder/", MEDIA_FOLDER},
        {"/drop/Movie.TORRENT", MEDIA_TORRENT},
        {"/drop/img01.JPG", MEDIA_PHOTO},
        {"/drop/Clip.3GP", MEDIA_MUSIC}, // in the music and the video lists: music
        {"/drop/song.mp3", MEDIA_MUSIC},
        {"/drop/film.mkv", MEDIA_VIDEO},
        {"/drop/README", MEDIA_OTHER},
        {"/drop/archive.tar.gz", MEDIA_OTHER},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetMediaType(wxFileName(c.path)), c.want) << c.path;
}

TEST(PlannerRules, TagFoldersNeverClimbOutOrBreakAName)
{
    struct Case
    {
        const char* tag;
        const char* want;
    } cases[] = {
        {"Performer", "Performer"},
        {"A/B", "A/B"},
        {"A/../B", "A/B"},
        {"../../etc", "etc"},
        {"/./", ""},
        {"..", ""},
        {"  ", ""},
        {"AC\\DC: Live?", "AC_DC_ Live_"},
        {"Tab\there\x01", "Tabhere"},
        {"a//b/", "a/b"},
        {"R.E.M.", "R.E.M."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(xFerryPlanner::TagFolders(wxString::FromUTF8(c.tag)), c.want) << c.tag;
    EXPECT_EQ(xFerryPlanner::TagFolders(wxString::FromUTF8("Björk/Homogénic")),
              wxString::FromUTF8("Björk/Homogénic"));
}

TEST_F(Planner, AutomaticModeByKind)
{
    const std::string jpg = Make("a/img01.jpg"), clip = Make("a/Clip.3GP"),
                      plain = Make("a/README"), torrent = Make("a/x.torrent"),
                      film = Make("a/film.mkv"), song = Make("a/song.mp3"),
                      untagged = Make("a/quiet.mp3"), climbing = Make("a/evil.mp3");
    auto tags = [&](const wxString& path, wxString& performer, wxString& album) {
        const std::string p(path.utf8_str());
        performer = p == song ? "P" : p == climbing ? "../../admin" : "";
        album = p == song ? "A" : p == climbing ? ".." : "";
    };
    const wxArrayString drop = Paths({jpg, clip, plain, torrent, film, song, untagged, climbing});

    auto planned = Plan(false, "", drop, DeviceWith({"music,rw", "photo,rw", "video,rw"}), tags);
    EXPECT_EQ(planned[jpg], "/photo/2011-03-05/img01.jpg");
    EXPECT_EQ(planned[clip], "/music/Clip.3GP"); // 3gp is music before it is video
    EXPECT_EQ(planned[plain], "/public/2011-03-05/README");
    EXPECT_EQ(planned[torrent], "/admin/download/torrent/x.torrent");
    EXPECT_EQ(planned[film], "/video/2011-03-05/film.mkv");
    EXPECT_EQ(planned[song], "/music/P/A/song.mp3");
    EXPECT_EQ(planned[untagged], "/music/quiet.mp3");
    EXPECT_EQ(planned[climbing], "/music/admin/evil.mp3");

    planned = Plan(false, "", drop, DeviceWith({"Music,rw", "Photos,rw"}), tags);
    EXPECT_EQ(planned[jpg], "/public/2011-03-05/img01.jpg");
    EXPECT_EQ(planned[song], "/public/P/A/song.mp3");
}

TEST_F(Planner, ShareModeKeepsTheDroppedFoldersStructure)
{
    const std::string one = Make("one.txt", "1"), two = Make("two.jpg", "22");
    const std::string top = Make("Holiday/top.jpg"), deep = Make("Holiday/Day1/b/img01.jpg"),
                      hidden = Make("Holiday/.hidden/.cfg");
    const std::string music = Make("music/music/music");
    const std::string backslash = Make("Back\\slash/a\\b.txt");
    mkdir((m_dir + "/Holiday/empty").c_str(), 0755);

    const auto planned =
        Plan(true, "public",
             Paths({one, two, m_dir + "/Holiday", m_dir + "/music/", m_dir + "/Back\\slash"}),
             DeviceWith({}));
    const std::map<std::string, std::string> want = {
        {one, "public/2011-03-05/one.txt"},
        {two, "public/2011-03-05/two.jpg"},
        {top, "public/2011-03-05/Holiday/top.jpg"},
        {deep, "public/2011-03-05/Holiday/Day1/b/img01.jpg"},
        {hidden, "public/2011-03-05/Holiday/.hidden/.cfg"},
        // A trailing "/" keeps the folder's own name; a name repeated in the path counts once.
        {music, "public/2011-03-05/music/music/music"},
        // "\" is part of a Linux name, not a separator.
        {backslash, "public/2011-03-05/Back\\slash/a\\b.txt"},
    };
    EXPECT_EQ(planned, want);
}

TEST_F(Planner, WalksStayInsideTheDroppedTreeAndSkipWhatIsNoFile)
{
    Make("top/a.txt", "abc");
    Make("top/sub/b.txt", "b");
    Make("outside/secret.txt");
    Make("topmost.txt"); // beside the dropped folder, its name starting the same
    // Targets as the links hold them; "$" stands for the test's folder.
    const struct
    {
        const char* link;
        const char* target;
    } links[] = {
        {"top/loop", "$/top"},                       // a folder: never followed
        {"top/away", "../outside"},                  // a folder outside
        {"top/link.txt", "a.txt"},                   // a file inside: followed
        {"top/sub/up.txt", "../a.txt"},              // up, and still inside: followed
        {"top/chain.txt", "sub/up.txt"},             // a link to a link inside: followed
        {"top/key.txt", "$/outside/secret.txt"},     // a file outside: skipped
        {"top/rel.txt", "../outside/secret.txt"},    // the same, relative
        {"top/sub/via.txt", "../key.txt"},           // inside, ending outside
        {"top/sub/prefix.txt", "../../topmost.txt"}, // outside, its path starting alike
        {"top/passwd", "/etc/passwd"},               // the system's files
        {"top/dangling", "nowhere"},
    };
    for (const auto& l : links) {
        std::string target = l.target;
        if (target[0] == '$')
            target = m_dir + target.substr(1);
        ASSERT_EQ(symlink(target.c_str(), (m_dir + "/" + l.link).c_str()), 0) << l.link;
    }
    ASSERT_EQ(mkfifo((m_dir + "/top/pipe").c_str(), 0600), 0);
    ASSERT_EQ(symlink((m_dir + "/top").c_str(), (m_dir + "/toplink").c_str()), 0);

    // Dropped by its own name or through a link to it, the tree is the same. A link
    // followed is planned as the file it names, under its own name on the device.
    const std::string file = std::filesystem::canonical(m_dir + "/top/a.txt").string();
    for (const std::string dropped : {"top", "toplink"}) {
        const std::string at = m_dir + "/" + dropped;
        const auto planned = PlanByDestination(true, "s", Paths({at}), DeviceWith({}));
        const std::string to = "s/2011-03-05/" + dropped;
        const std::map<std::string, std::string> want = {
            {to + "/a.txt", at + "/a.txt"}, {to + "/link.txt", file},
            {to + "/chain.txt", file},      {to + "/sub/b.txt", at + "/sub/b.txt"},
            {to + "/sub/up.txt", file},
        };
        EXPECT_EQ(planned, want) << dropped;
    }
    // So is a link dropped by itself.
    EXPECT_EQ(PlanByDestination(true, "s", Paths({m_dir + "/top/link.txt"}), DeviceWith({})),
              (std::map<std::string, std::string>{{"s/2011-03-05/link.txt", file}}));
}

TEST_F(Planner, JobsCarryTheLoginAndTheFileSize)
{
    const std::string file = Make("f.bin", std::string(12345, 'z'));
    xFerryPlanner planner(true, "s", Paths({file}), DeviceWith({}), {}, [] { return PLAN_DAY; });
    std::vector<std::unique_ptr<xFerryFTPJob>> jobs;
    EXPECT_FALSE(planner.Step(10, jobs));
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0]->Login().account, "anna");
    EXPECT_EQ(jobs[0]->Login().password, "pw");
    EXPECT_EQ(jobs[0]->Login().ip, "10.0.0.9");
    EXPECT_EQ(jobs[0]->Login().port, 2121);
    EXPECT_EQ(jobs[0]->m_total, 12345u);
    EXPECT_EQ(jobs[0]->m_transferred, 0u);
    EXPECT_EQ(jobs[0]->m_mediaType, MEDIA_OTHER);
    EXPECT_TRUE(planner.LastDate().IsSameDate(PLAN_DAY));
}

// A Linux name is bytes: a file in a dropped folder whose name is not UTF-8 is planned
// under its very bytes, with its size, and its remote name keeps them too.
TEST_F(Planner, NamesInDroppedFoldersStayTheirBytes)
{
    const std::string file = Make("Album/caf\xe9.jpg", "12345");
    xFerryPlanner planner(true, "s", Paths({m_dir + "/Album"}), DeviceWith({}), {},
                          [] { return PLAN_DAY; });
    std::vector<std::unique_ptr<xFerryFTPJob>> jobs;
    EXPECT_FALSE(planner.Step(10, jobs));
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0]->LocalBytes(), file);
    EXPECT_EQ(jobs[0]->m_total, 5u);
    EXPECT_EQ(jobs[0]->DestinationBytes(), "s/2011-03-05/Album/caf\xe9.jpg");
}

// A folder swapped for a link to another folder while the walk is inside it: the walk goes
// on in the folder it listed and finds nothing of the other one, neither its files of the
// same names nor its subfolders.
TEST_F(Planner, AFolderSwappedWhileWalkedListsNothingFromOutside)
{
    Make("top/sub/a.txt", "a");
    Make("top/sub/b.txt", "b");
    Make("top/sub/deeper/c.txt", "c");
    Make("outside/b.txt", "outside b");
    Make("outside/deeper/secret.txt", "outside secret");
    xFerryPlanner planner(true, "s", Paths({m_dir + "/top"}), DeviceWith({}), {},
                          [] { return PLAN_DAY; });
    std::vector<std::unique_ptr<xFerryFTPJob>> jobs;
    ASSERT_TRUE(planner.Step(1, jobs));
    ASSERT_EQ(jobs.size(), 1u);
    ASSERT_EQ(jobs[0]->Destination(), "s/2011-03-05/top/sub/a.txt");
    std::filesystem::rename(m_dir + "/top/sub", m_dir + "/moved");
    std::filesystem::create_directory_symlink(m_dir + "/outside", m_dir + "/top/sub");
    while (planner.Step(1, jobs)) {
    }
    ASSERT_EQ(jobs.size(), 3u);
    EXPECT_EQ(jobs[1]->Destination(), "s/2011-03-05/top/sub/b.txt");
    EXPECT_EQ(jobs[1]->m_total, 1u);
    EXPECT_EQ(jobs[2]->Destination(), "s/2011-03-05/top/sub/deeper/c.txt");
}
