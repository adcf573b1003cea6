// The autostart entry and the installer's settings record of the Linux layer.
#include "AutoStart.h"
#include "UserSettings.h"

#include <gtest/gtest.h>

#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include <cstdlib>
#include <string>

namespace {

// A throw-away XDG_CONFIG_HOME for one test.
class ConfigHome : public testing::Test
{
protected:
    // mkdtemp makes a unique folder, and XDG_CONFIG_HOME is pointed at its config subfolder so the
    // functions under test resolve their paths there; the previous value is kept for TearDown.
    void SetUp() override
    {
        char pattern[] = "/tmp/hdk-autostart-XXXXXX";
        m_dir = mkdtemp(pattern);
        wxGetEnv("XDG_CONFIG_HOME", &m_saved);
        wxSetEnv("XDG_CONFIG_HOME", m_dir + "/config");
    }
    void TearDown() override
    {
        // Restores the environment first, then deletes the whole temporary tree, including any
        // files a test wrote.
        wxSetEnv("XDG_CONFIG_HOME", m_saved);
        wxFileName::Rmdir(m_dir, wxPATH_RMDIR_RECURSIVE);
    }
    static wxString ReadAll(const wxString& path)
    {
        wxString text;
        wxFFile(path).ReadAll(&text);
        return text;
    }
    wxString m_dir;
    wxString m_saved;
};

} // namespace

// A plain path is left unquoted, a space or an apostrophe leads to quoting, and '%' is doubled
// without quoting, as in "/opt/100%/hdk" becoming "/opt/100%%/hdk".
TEST(AutoStart, ExecArgumentQuoting)
{
    struct Case
    {
        const char* argument;
        const char* exec;
    } cases[] = {
        {"/opt/hdk/hdk", "/opt/hdk/hdk"},
        {"/opt/my hdk/hdk", "\"/opt/my hdk/hdk\""},
        // Inside quotes '"', '`', '$' and '\' take a backslash, and the file's
        // string escape doubles every backslash once more.
        {"/opt/a$b/hdk", "\"/opt/a\\\\$b/hdk\""},
        {"/opt/a\"b/hdk", "\"/opt/a\\\\\"b/hdk\""},
        {"/opt/a\\b/hdk", "\"/opt/a\\\\\\\\b/hdk\""},
        {"/opt/100%/hdk", "/opt/100%%/hdk"},
        {"/opt/it's/hdk", "\"/opt/it's/hdk\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QuoteExecArgument(c.argument), c.exec) << c.argument;
}

TEST_F(ConfigHome, AutoStartEntryIsWrittenTestedAndRemoved)
{
    // The entry path follows XDG_CONFIG_HOME, not the real home folder.
    EXPECT_EQ(AutoStartEntryPath(), m_dir + "/config/autostart/HDK.desktop");
    EXPECT_FALSE(IsAutoStartEntryPresent());
    // The install path contains a space, so the Exec line must hold it quoted.
    ASSERT_TRUE(WriteAutoStartEntry("/opt/Kelvo HDK/hdk"));
    EXPECT_TRUE(IsAutoStartEntryPresent());
    const wxString text = ReadAll(AutoStartEntryPath());
    EXPECT_TRUE(text.StartsWith("[Desktop Entry]\n")) << text;
    EXPECT_NE(text.Find("\nType=Application\n"), wxNOT_FOUND) << text;
    EXPECT_NE(text.Find("\nExec=\"/opt/Kelvo HDK/hdk\"\n"), wxNOT_FOUND) << text;
    EXPECT_TRUE(RemoveAutoStartEntry());
    EXPECT_FALSE(IsAutoStartEntryPresent());
    EXPECT_TRUE(RemoveAutoStartEntry()); // already gone is fine
}

TEST_F(ConfigHome, InstallLocationIsReadFromTheUserSettings)
{
    wxString folder;
    EXPECT_FALSE(ReadInstallLocation(folder));
    // Creates the Kelvo folder under the test's config home before the settings file is written.
    ASSERT_TRUE(wxFileName::Mkdir(m_dir + "/config/Kelvo", 0755, wxPATH_MKDIR_FULL));
    {
        // The inner block closes the file at its end, so the text is on disk before it is read.
        wxFFile file(UserSettingsPath(), "w");
        file.Write(wxString("LOCATION=/opt/Kelvo HDK\n"));
    }
    EXPECT_TRUE(ReadInstallLocation(folder));
    // The value is everything after "LOCATION=", with its space kept and no quoting.
    EXPECT_EQ(folder, "/opt/Kelvo HDK");
    // Reading never writes the file back.
    EXPECT_EQ(ReadAll(UserSettingsPath()), "LOCATION=/opt/Kelvo HDK\n");
}
