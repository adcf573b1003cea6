// The drive-letter table is a small file of our own: bounded, read once for many letters,
// written without ever following a link planted beside it.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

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
        m_victim = m_dir + "/victim";
        std::ofstream(m_victim) << "precious\n";
    }
    void TearDown() override { fs::remove_all(m_dir); }

    std::string m_dir, m_table, m_victim;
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
    const struct
    {
        const char* what;
        std::string link;
    } cases[] = {
        {"link planted at the temporary name", m_table + ".new"},
        {"link in the table's place", m_table},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& e : fs::directory_iterator(m_dir))
            if (e.path() != m_victim)
                fs::remove_all(e.path());
        if (c.link != m_table)
            std::ofstream(m_table) << "X:\t\\\\10.77.0.14\\public\nY:\t\\\\10.77.0.14\\music\n";
        fs::create_symlink(m_victim, c.link);

        GioNetworkDrives drives(m_table);
        // Forgetting a letter that holds no mount rewrites the table.
        const int result = drives.CancelConnection("Y:", false);
        EXPECT_EQ("precious\n", hdktest::ReadFile(m_victim));
        if (c.link == m_table) {
            EXPECT_EQ(NETDRIVE_NOT_CONNECTED, result); // the link was no table to read
            EXPECT_TRUE(fs::is_symlink(m_table + ".moved"));
            continue;
        }
        EXPECT_EQ(NETDRIVE_OK, result);
        EXPECT_EQ("X:\t\\\\10.77.0.14\\public\n", hdktest::ReadFile(m_table));
        struct stat st;
        ASSERT_EQ(0, lstat(m_table.c_str(), &st));
        EXPECT_EQ(static_cast<mode_t>(S_IFREG | 0600), st.st_mode);
        EXPECT_TRUE(fs::is_symlink(c.link));
        EXPECT_EQ(3, std::distance(fs::directory_iterator(m_dir), fs::directory_iterator()));
    }
}
