// Music tags read through the MediaInfo library from MP3 files made here with lame.
#include <gtest/gtest.h>

#include <filesystem>

#include "FtpTestServer.h"
#include "xFerryMediaInfo.h"
#include "xFerryPlanner.h"

using namespace hdktest;

namespace {

class MusicTags : public testing::Test
{
protected:
    void SetUp() override { m_dir = MakeTempDir("tags"); }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    // Half a second of silence as MP3, with the given lame tag options.
    std::string Mp3(const std::string& name, const std::string& tagOptions)
    {
        const std::string mp3 = m_dir + "/" + name;
        EXPECT_TRUE(WriteSilentMp3(mp3, tagOptions)) << tagOptions;
        return mp3;
    }

    std::string m_dir;
};

} // namespace

TEST_F(MusicTags, PerformerAndAlbumFromID3Tags)
{
    const std::string tagged = Mp3("tagged.mp3", "--tt Title --ta 'A/../B' --tl Album");
    const std::string wide =
        Mp3("wide.mp3", "--id3v2-only --id3v2-utf16 --ta 'Björk' --tl 'Homogénic'");
    const std::string bare = Mp3("bare.mp3", "");

    xFerryMediaInfo info;
    ASSERT_TRUE(info.IsReady());
    wxString performer, album;
    info.ReadTags(wxString::FromUTF8(tagged), performer, album);
    EXPECT_EQ(performer, "A/../B");
    EXPECT_EQ(album, "Album");
    info.ReadTags(wxString::FromUTF8(wide), performer, album);
    EXPECT_EQ(performer, wxString::FromUTF8("Björk"));
    EXPECT_EQ(album, wxString::FromUTF8("Homogénic"));
    // A path that is not ASCII opens as well.
    const std::string accented = m_dir + "/Sång.mp3";
    std::system(("cp '" + tagged + "' '" + accented + "'").c_str());
    info.ReadTags(wxString::FromUTF8(accented), performer, album);
    EXPECT_EQ(album, "Album");
    info.ReadTags(wxString::FromUTF8(bare), performer, album);
    EXPECT_EQ(performer, "");
    EXPECT_EQ(album, "");
    info.ReadTags(wxString::FromUTF8(m_dir + "/absent.mp3"), performer, album);
    EXPECT_EQ(performer, "");

    // Planned: one folder level per part of the performer, never above the music folder.
    xFerryPlanner::Settings device;
    device.shares.Add("music,rw");
    wxArrayString drop;
    drop.Add(wxString::FromUTF8(tagged));
    drop.Add(wxString::FromUTF8(bare));
    xFerryPlanner planner(
        false, "", drop, device,
        [&](const wxString& path, wxString& p, wxString& a) { info.ReadTags(path, p, a); });
    std::vector<std::unique_ptr<xFerryFTPJob>> jobs;
    planner.Step(10, jobs);
    ASSERT_EQ(jobs.size(), 2u);
    EXPECT_EQ(jobs[0]->Destination(), "/music/A/B/Album/tagged.mp3");
    EXPECT_EQ(jobs[1]->Destination(), "/music/bare.mp3");
}

TEST_F(MusicTags, WithoutTheLibraryEveryFileIsUntagged)
{
    const std::string tagged = Mp3("tagged.mp3", "--ta Performer --tl Album");
    xFerryMediaInfo missing("libmediainfo-not-installed.so.0");
    EXPECT_FALSE(missing.IsReady());
    wxString performer = "old", album = "old";
    missing.ReadTags(wxString::FromUTF8(tagged), performer, album);
    EXPECT_EQ(performer, "");
    EXPECT_EQ(album, "");
    // The library that is there still answers under its own name.
    EXPECT_TRUE(xFerryMediaInfo().IsReady());
}
