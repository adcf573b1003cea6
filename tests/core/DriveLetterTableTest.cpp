// The drive-letter table is a small file of our own: bounded, read once for many letters,
// written without ever following a link planted beside it.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include <wx/log.h>

#include "FtpTestServer.h"
#include "GioNetworkDrives.h"

namespace fs = std::filesystem;

class DriveLetterTable : public testing::Test
{
protected:
    void SetUp() override
    {
        // GIO on local files only: nothing is mounted and no desktop service is asked.
        setenv("GIO_USE_VFS", "local", 1);
        char folder[] = "/tmp/hdk-letters-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(folder));
        m_dir = folder;
        m_table = m_dir + "/DriveLetters.conf";
    }
    void TearDown() override { fs::remove_all(m_dir); }

    std::string m_dir, m_table;
    wxLogNull m_quiet;
};

TEST_F(DriveLetterTable, ATableLargerThanAnyOfOursIsSetAsideAtOnce)
{
    {
        std::ofstream big(m_table);
        for (int i = 0; big.tellp() < 10 * 1024 * 1024; ++i)
            big << "Z:\t\\\\10.77.0." << i % 250 << "\\share" << i << "\n";
    }
    GioNetworkDrives drives(m_table);
    const auto start = std::chrono::steady_clock::now();
    wxString remote;
    for (char letter = 'A'; letter <= 'Z'; ++letter)
        EXPECT_EQ(NETDRIVE_NOT_CONNECTED, drives.GetConnection(wxString(letter) + ":", remote));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_FALSE(fs::exists(m_table));
    EXPECT_GE(fs::file_size(m_table + ".moved"), 10u * 1024 * 1024);
}

TEST_F(DriveLetterTable, ALetterChangedByAnotherWriterIsReadAgain)
{
    std::ofstream(m_table) << "Y:\t\\\\10.77.0.14\\public\n";
    GioNetworkDrives drives(m_table);
    wxString remote;
    EXPECT_EQ(NETDRIVE_CONNECTION_UNAVAIL, drives.GetConnection("Y:", remote));
    EXPECT_EQ("\\\\10.77.0.14\\public", remote);

    // Same size, another share: what is cached is not what is asked.
    std::ofstream(m_dir + "/next") << "Y:\t\\\\10.77.0.14\\photos\n";
    fs::rename(m_dir + "/next", m_table);
    EXPECT_EQ(NETDRIVE_CONNECTION_UNAVAIL, drives.GetConnection("Y:", remote));
    EXPECT_EQ("\\\\10.77.0.14\\photos", remote);
    fs::remove(m_table);
    EXPECT_EQ(NETDRIVE_NOT_CONNECTED, drives.GetConnection("Y:", remote));
}

TEST_F(DriveLetterTable, WritingNeverFollowsALinkAtTheTableOrBesideIt)
{
    // Links at the names the table is read, written and set aside under (its new file takes
    // a fresh name of its own each time), each to a file of its own that must stay as it was.
    const std::string moved = m_table + ".moved", moved1 = m_table + ".moved-1";
    const struct
    {
        const char* what;
        std::vector<std::string> links;
        std::string aside; // where the link in the table's place goes; empty: the table is good
    } cases[] = {
        {"link in the table's place", {m_table}, moved},
        {"links in the table's place and at its first set-aside names",
         {m_table, moved, moved1},
         m_table + ".moved-2"},
        {"links at the set-aside names beside a good table", {moved, moved1}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& e : fs::directory_iterator(m_dir))
            fs::remove_all(e.path());
        std::vector<std::string> victims;
        for (const std::string& link : c.links) {
            victims.push_back(m_dir + "/victim" + std::to_string(victims.size()));
            std::ofstream(victims.back()) << "precious " << victims.size() << "\n";
            fs::create_symlink(victims.back(), link);
        }
        if (c.aside.empty())
            std::ofstream(m_table) << "X:\t\\\\10.77.0.14\\public\nY:\t\\\\10.77.0.14\\music\n";

        GioNetworkDrives drives(m_table);
        // Forgetting a letter that holds no mount rewrites the table.
        const int result = drives.CancelConnection("Y:", false);
        for (size_t k = 0; k < c.links.size(); ++k) {
            EXPECT_EQ("precious " + std::to_string(k + 1) + "\n", hdktest::ReadFile(victims[k]));
            const std::string now = c.links[k] == m_table ? c.aside : c.links[k];
            std::error_code error;
            EXPECT_EQ(victims[k], fs::read_symlink(now, error).string()) << now;
        }
        size_t entries = 2 * c.links.size();
        if (c.aside.empty()) {
            EXPECT_EQ(NETDRIVE_OK, result);
            EXPECT_EQ("X:\t\\\\10.77.0.14\\public\n", hdktest::ReadFile(m_table));
            struct stat st;
            ASSERT_EQ(0, lstat(m_table.c_str(), &st));
            EXPECT_EQ(static_cast<mode_t>(S_IFREG | 0600), st.st_mode);
            ++entries;
        } else {
            EXPECT_EQ(NETDRIVE_NOT_CONNECTED, result); // the link was no table to read
        }
        EXPECT_EQ(entries, static_cast<size_t>(std::distance(fs::directory_iterator(m_dir),
                                                             fs::directory_iterator())));
    }
}
