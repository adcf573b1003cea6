// The configuration file never follows a link or touches another file, and leaves nothing behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include <atomic>
#include <cerrno>
#include <csignal>

#include <dirent.h>
#include <dlfcn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <wx/log.h>

#include "OwnFile.h"
#include "PrivateFileConfig.h"

namespace {

std::string ReadText(const std::string& path)
{
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteText(const std::string& path, const std::string& text)
{
    std::ofstream(path) << text;
}

std::set<std::string> Names(const std::string& folder)
{
    std::set<std::string> names;
    if (DIR* dir = opendir(folder.c_str())) {
        while (struct dirent* e = readdir(dir))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
                names.insert(e->d_name);
        closedir(dir);
    }
    return names;
}

mode_t ModeOf(const std::string& path, bool follow = false)
{
    struct stat st;
    if ((follow ? stat(path.c_str(), &st) : lstat(path.c_str(), &st)) != 0)
        return 0;
    return st.st_mode;
}

// Keeps what is logged, without showing it.
class KeptLog : public wxLog
{
public:
    KeptLog() : m_previous(wxLog::SetActiveTarget(this)) {}
    ~KeptLog() override { wxLog::SetActiveTarget(m_previous); }
    std::string text;

protected:
    void DoLogText(const wxString& msg) override { text += std::string(msg.utf8_str()) + "\n"; }

private:
    wxLog* m_previous;
};

// The error every fsync of this process fails with while it is not 0; the folder's flush is
// the only fsync a save makes (the file's data goes by fdatasync).
std::atomic<int> g_fsyncError{0};

} // namespace

extern "C" int fsync(int fd)
{
    if (const int error = g_fsyncError.load()) {
        errno = error;
        return -1;
    }
    static const auto real = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fsync"));
    return real(fd);
}

class PrivateFileConfigTest : public testing::Test
{
protected:
    void SetUp() override
    {
        char folder[] = "/tmp/hdk-conf-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(folder));
        m_dir = folder;
        m_path = m_dir + "/HDK.conf";
        // Another file of the user's, outside the data folder.
        char other[] = "/tmp/hdk-conf-other-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(other));
        m_otherDir = other;
        m_other = m_otherDir + "/shadow";
        WriteText(m_other, "[General]\nLanguage=fr\nroot=$6$hash\n");
        chmod(m_other.c_str(), 0640);
    }
    void TearDown() override
    {
        std::filesystem::remove_all(m_dir);
        std::filesystem::remove_all(m_otherDir);
    }

    std::string m_dir, m_path, m_otherDir, m_other;
};

TEST_F(PrivateFileConfigTest, WhatStandsInItsPlaceIsMovedAsideAndNothingElseIsTouched)
{
    const struct
    {
        const char* what;
        std::string make;
        mode_t kind;
    } cases[] = {
        {"link to another file", "ln -s " + m_other + " " + m_path, S_IFLNK},
        {"link to /dev/zero", "ln -s /dev/zero " + m_path, S_IFLNK},
        {"dangling link", "ln -s " + m_dir + "/nowhere " + m_path, S_IFLNK},
        {"FIFO", "mkfifo " + m_path, S_IFIFO},
        {"folder", "mkdir " + m_path + " && touch " + m_path + "/inside", S_IFDIR},
        {"file too large", "head -c 2M /dev/zero > " + m_path + " && chmod 644 " + m_path, S_IFREG},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& entry : std::filesystem::directory_iterator(m_dir))
            std::filesystem::remove_all(entry.path());
        ASSERT_EQ(0, std::system(c.make.c_str()));
        KeptLog log;
        {
            std::unique_ptr<PrivateFileConfig> config(PrivateFileConfig::Open(wxString(m_path)));
            EXPECT_FALSE(config->HasGroup("/General")); // nothing read through it
            config->Write("/General/Language", "en");
            EXPECT_TRUE(config->Flush());
            config->Write("/Selected/ModelID", "HDX430");
        } // the last change is written when the configuration goes

        EXPECT_NE(std::string::npos, log.text.find(m_path + ".moved")) << log.text;
        EXPECT_EQ(c.kind, ModeOf(m_path + ".moved") & S_IFMT);
        if (c.kind == S_IFREG) { // it may hold passwords
            EXPECT_EQ(0600u, ModeOf(m_path + ".moved") & 07777);
        }
        EXPECT_EQ(static_cast<mode_t>(S_IFREG | 0600), ModeOf(m_path));
        EXPECT_EQ("[General]\nLanguage=en\n[Selected]\nModelID=HDX430\n", ReadText(m_path));
        EXPECT_EQ((std::set<std::string>{"HDK.conf", "HDK.conf.moved"}), Names(m_dir));
        // The other file keeps its bytes and its mode.
        EXPECT_EQ("[General]\nLanguage=fr\nroot=$6$hash\n", ReadText(m_other));
        EXPECT_EQ(static_cast<mode_t>(S_IFREG | 0640), ModeOf(m_other));
    }
}

TEST_F(PrivateFileConfigTest, ItsOwnFileIsReadMadePrivateAndReplacedWhole)
{
    WriteText(m_path, "[General]\nLanguage=fr\n[xFerry]\nShareList=a$HOME;\n");
    chmod(m_path.c_str(), 0644);
    std::unique_ptr<PrivateFileConfig> config(PrivateFileConfig::Open(wxString(m_path)));
    config->SetExpandEnvVars(false);
    EXPECT_EQ("fr", config->Read("/General/Language", ""));
    EXPECT_EQ("a$HOME;", config->Read("/xFerry/ShareList", ""));
    EXPECT_EQ(static_cast<mode_t>(S_IFREG | 0600), ModeOf(m_path));

    // An unchanged configuration is not written again; a changed one is a new file.
    struct stat before, after;
    lstat(m_path.c_str(), &before);
    EXPECT_TRUE(config->Flush());
    lstat(m_path.c_str(), &after);
    EXPECT_EQ(before.st_ino, after.st_ino);
    config->Write("/General/Language", "ja");
    EXPECT_TRUE(config->Flush());
    lstat(m_path.c_str(), &after);
    EXPECT_NE(before.st_ino, after.st_ino);
    EXPECT_EQ(static_cast<mode_t>(S_IFREG | 0600), ModeOf(m_path));

    // Something put in its place while the program runs is moved aside at the next write.
    unlink(m_path.c_str());
    ASSERT_EQ(0, symlink(m_other.c_str(), m_path.c_str()));
    KeptLog log;
    config->Write("/General/Language", "ru");
    EXPECT_TRUE(config->Flush());
    EXPECT_EQ(static_cast<mode_t>(S_IFLNK), ModeOf(m_path + ".moved") & S_IFMT);
    EXPECT_NE(std::string::npos, ReadText(m_path).find("Language=ru"));
    EXPECT_EQ("[General]\nLanguage=fr\nroot=$6$hash\n", ReadText(m_other));
    EXPECT_EQ((std::set<std::string>{"HDK.conf", "HDK.conf.moved"}), Names(m_dir));
}

TEST_F(PrivateFileConfigTest, AFailedWriteLeavesTheOldFileAndNoTemporaryOne)
{
    WriteText(m_path, "[General]\nLanguage=fr\n");
    std::unique_ptr<PrivateFileConfig> config(PrivateFileConfig::Open(wxString(m_path)));
    config->Write("/General/Language", wxString('x', 4096));

    // A full disk, as far as this process can tell: no file may grow past 64 bytes.
    struct rlimit was;
    getrlimit(RLIMIT_FSIZE, &was);
    struct rlimit small = was;
    small.rlim_cur = 64;
    void (*previous)(int) = signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    bool flushed;
    {
        KeptLog log;
        flushed = config->Flush();
    }
    setrlimit(RLIMIT_FSIZE, &was);
    signal(SIGXFSZ, previous);

    EXPECT_FALSE(flushed);
    EXPECT_EQ("[General]\nLanguage=fr\n", ReadText(m_path));
    EXPECT_EQ((std::set<std::string>{"HDK.conf"}), Names(m_dir));
    config->Write("/General/Language", "en"); // written when the configuration goes
}

// A save lasts only once the folder that took the new name is flushed: a failed flush is a
// failed save. A file system that cannot flush a folder at all (EINVAL) still saves.
TEST_F(PrivateFileConfigTest, ASaveWhoseFolderCannotBeFlushedFails)
{
    const struct
    {
        int fsyncError, result;
    } cases[] = {{0, 0}, {EIO, EIO}, {ENOSPC, ENOSPC}, {EINVAL, 0}};
    for (const auto& c : cases) {
        const std::string text = "[General]\nLanguage=" + std::to_string(c.fsyncError) + "\n";
        g_fsyncError = c.fsyncError;
        const int result = OwnFile::Write(m_path, text);
        g_fsyncError = 0;
        EXPECT_EQ(c.result, result) << c.fsyncError;
        EXPECT_EQ(text, ReadText(m_path)); // the new file stands there all the same
        EXPECT_EQ((std::set<std::string>{"HDK.conf"}), Names(m_dir));
    }
}

// What a write cut short leaves beside a file goes by our marker in its name: a name, the
// marker, mkstemp's six letters or digits, a regular file of ours. The user's own copies
// stay, whatever they are named. When another running program may be writing one, only a
// copy left unchanged for a while goes.
TEST_F(PrivateFileConfigTest, OnlyTheProgramsOwnLeftCopiesAreRemoved)
{
    const std::string touch = "touch";
    const struct
    {
        const char* name;
        std::string make;
        bool removed;
    } cases[] = {
        {"HDK.conf.hdk-temp-aB3xY9", touch, true},
        {"DriveLetters.conf.hdk-temp-Q1w2E3", touch, true},
        {"HDX-330 MAX_ras.bin.hdk-temp-zz9ZZ9", touch, true},
        // The user's copies, also those of mkstemp's shape.
        {"HDK.conf.backup", touch, false},
        {"HDK.conf.before", touch, false},
        {"HDK.conf.aB3xY9", touch, false},
        {"FerryTask.conf.backup", touch, false},
        {"HDK.conf.moved", touch, false},
        // Near the shape but not it.
        {"HDK.conf.hdk-temp-aB3xY", touch, false},
        {"HDK.conf.hdk-temp-aB3xY9z", touch, false},
        {"HDK.conf.hdk-temp-aB-xY9", touch, false},
        {"HDK.conf.hdk-temp-aB3xY9.html", touch, false},
        // Ours by name, but no regular file of ours.
        {"HDK.conf.hdk-temp-Folder", "mkdir", false},
        {"HDK.conf.hdk-temp-Link12", "ln -s " + m_other, false},
        {"HDK.conf.hdk-temp-Other1", "install -o 65534 /dev/null", false},
    };
    // Only root can give a file to another owner.
    const auto skipped = [](const auto& c) {
        return geteuid() != 0 && c.make.rfind("install", 0) == 0;
    };
    for (const auto& c : cases) {
        if (skipped(c))
            continue;
        ASSERT_EQ(0, std::system((c.make + " '" + m_dir + "/" + c.name + "'").c_str())) << c.name;
    }
    OwnFile::RemoveTemporaries(m_dir, "");
    for (const auto& c : cases) {
        if (skipped(c))
            continue;
        EXPECT_EQ(!c.removed, Names(m_dir).count(c.name) == 1) << c.name;
    }
    EXPECT_EQ("[General]\nLanguage=fr\nroot=$6$hash\n", ReadText(m_other));

    WriteText(m_dir + "/HDK.conf.hdk-temp-new000", "being written");
    WriteText(m_dir + "/HDK.conf.hdk-temp-old000", "left");
    ASSERT_EQ(
        0, std::system(("touch -d '-2 minutes' " + m_dir + "/HDK.conf.hdk-temp-old000").c_str()));
    OwnFile::RemoveTemporaries(m_dir, "", 60);
    EXPECT_EQ(1u, Names(m_dir).count("HDK.conf.hdk-temp-new000"));
    EXPECT_EQ(0u, Names(m_dir).count("HDK.conf.hdk-temp-old000"));
}
