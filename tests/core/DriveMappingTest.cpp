// Mapping one share and re-mapping a device's letters, over the in-memory drives.
#include "DriveMapping.h"
#include "FakeDrives.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

class DriveMappingTest : public testing::Test
{
protected:
    // The letter is looked up with at(), so a letter that was never set throws instead of giving
    // an empty user. Every call below comes after the letter was set or its count was asserted.
    wxString UserOf(const wxString& letter) const { return m_drives->Letters().at(letter).user; }

    FakeDrives m_drives;
};

// Each test constructs its own FakeDrives, so letters and recorded calls from one test never reach
// the next.
TEST_F(DriveMappingTest, ReconnectRemapsOnlyTheDevicesLetters)
{
    // A connected value of false leaves the letter remembered only. The remapped value says
    // whether ReconnectHostDrives must add the letter again under the new user.
    struct Case
    {
        const char* letter;
        const char* remote;
        bool connected;
        bool remapped;
    };
    // Only Z: and Y: hold a remote that starts with exactly the device's address and a backslash.
    // The other three are near misses that must be left alone.
    const Case cases[] = {
        {"Z:", "\\\\192.168.1.1\\public", true, true},
        {"Y:", "\\\\192.168.1.1\\photo", false, true},   // remembered, not connected
        {"X:", "\\\\192.168.1.10\\public", true, false}, // the address is a prefix of this one
        {"W:", "\\\\nas1\\public", true, false},         // the device by host name
        {"V:", "\\\\192.168.1.2\\public", true, false},
    };
    for (const Case& c : cases)
        m_drives->SetLetter(c.letter, c.remote, c.connected);
    // Too long for the lookup: skipped even though it points into the device.
    const wxString longRemote = "\\\\192.168.1.1\\" + wxString('s', 120);
    m_drives->SetLetter("U:", longRemote);

    // Host, share, user and password. The share and then the whole device are force-cancelled
    // first, and the asserts that follow check that order.
    ReconnectHostDrives("192.168.1.1", "public", "alice", "pw");

    const wxArrayString& calls = m_drives->Calls();
    // This guards the reads of calls[0] and calls[1].
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[0], "cancel \\\\192.168.1.1\\public force");
    EXPECT_EQ(calls[1], "cancel \\\\192.168.1.1 force");
    // Every letter must still hold its old remote. A remapped letter must also carry the new user
    // and a recorded add call, and every other letter must have neither.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.letter);
        ASSERT_EQ(m_drives->Letters().count(c.letter), 1u);
        EXPECT_EQ(m_drives->Letters().at(c.letter).remoteName, c.remote);
        EXPECT_EQ(UserOf(c.letter) == "alice", c.remapped);
        // An add call is recorded as "add", the letter, the remote and the user, the same form
        // that MapReplacesWhatTheLetterHeld checks.
        EXPECT_EQ(calls.Index(wxString("add ") + c.letter + " " + c.remote + " alice") !=
                      wxNOT_FOUND,
                  c.remapped);
    }
    // An empty user shows that U: was never added again, even though its remote starts with the
    // device address.
    EXPECT_TRUE(UserOf("U:").empty());
    // Letters are visited from Z down to A.
    EXPECT_LT(calls.Index("add Z: \\\\192.168.1.1\\public alice"),
              calls.Index("add Y: \\\\192.168.1.1\\photo alice"));
}

TEST_F(DriveMappingTest, ReconnectWithoutShareEndsOnlyTheDeviceConnection)
{
    // With an empty share, only the device-wide connection is cancelled. The second check rules
    // out a cancel built from the address and an empty share, which would end in a backslash.
    ReconnectHostDrives("10.0.0.5", "", "u", "p");
    ASSERT_FALSE(m_drives->Calls().empty());
    EXPECT_EQ(m_drives->Calls()[0], "cancel \\\\10.0.0.5 force");
    EXPECT_EQ(m_drives->Calls().Index("cancel \\\\10.0.0.5\\ force"), wxNOT_FOUND);
}

// Mapping over a letter that holds another share first force-cancels the letter, then adds it. The
// exact call list shows that nothing else happens.
TEST_F(DriveMappingTest, MapReplacesWhatTheLetterHeld)
{
    m_drives->SetLetter("X:", "\\\\10.0.0.9\\other");
    EXPECT_EQ(MapNetworkDrive("X:", "\\\\10.0.0.5\\public", "bob", "pw"), NETDRIVE_OK);
    EXPECT_EQ(m_drives->Letters().at("X:").remoteName, "\\\\10.0.0.5\\public");
    EXPECT_EQ(m_drives->Letters().at("X:").password, "pw");
    const wxArrayString expected = [] {
        wxArrayString calls;
        calls.Add("cancel X: force");
        calls.Add("add X: \\\\10.0.0.5\\public bob");
        return calls;
    }();
    EXPECT_EQ(m_drives->Calls(), expected);
}

TEST_F(DriveMappingTest, MapWithoutLetterReplacesTheConnectionToTheShare)
{
    const wxString remote = "\\\\10.0.0.5\\public";
    // With no letter, the map creates a letterless connection. ClearCalls drops its calls, so
    // index 0 afterwards belongs to the second map.
    ASSERT_EQ(MapNetworkDrive("", remote, "old", "1"), NETDRIVE_OK);
    m_drives->ClearCalls();
    EXPECT_EQ(MapNetworkDrive("", remote, "new", "2"), NETDRIVE_OK);
    EXPECT_EQ(m_drives->Calls()[0], "cancel " + remote + " force");
    // The second user replaces the first on the same letterless entry, and no letter is ever
    // taken.
    EXPECT_EQ(m_drives->Letterless().at(remote).user, "new");
    EXPECT_TRUE(m_drives->Letters().empty());
}

TEST_F(DriveMappingTest, MapReportsWhyItFailed)
{
    struct Case
    {
        const char* name;
        // Each setUp gets the store that Reset returns, so every case starts from empty drives
        // plus its own setup.
        std::function<void(MemoryNetworkDrives&)> setUp;
        const char* letter;
        int result;
    };
    const wxString share = "\\\\10.0.0.5\\public";
    const Case cases[] = {
        {"refused login",
         [&](MemoryNetworkDrives& d) { d.SetAddFailure(share, NETDRIVE_LOGON_FAILURE); },
         "Z:", NETDRIVE_LOGON_FAILURE},
        {"local disk", [](MemoryNetworkDrives& d) { d.SetLocalDisk("C:"); },
         "C:", NETDRIVE_ALREADY_ASSIGNED},
        {"not a letter", [](MemoryNetworkDrives&) {}, "ZZ", NETDRIVE_BAD_DEVICE},
        // Files open on the old share: the letter is not taken from under them, and why.
        {"open files",
         [](MemoryNetworkDrives& d) {
             d.SetLetter("Z:", "\\\\10.0.0.9\\busy");
             d.SetOpenFiles("\\\\10.0.0.9\\busy", true);
         },
         "Z:", NETDRIVE_OPEN_FILES},
        {"remembered, files open",
         [](MemoryNetworkDrives& d) {
             // The letter is remembered but not connected, so open files on its share do not stop
             // the new mapping. Compare this with the connected case above, which is refused.
             d.SetLetter("Z:", "\\\\10.0.0.9\\busy", false);
             d.SetOpenFiles("\\\\10.0.0.9\\busy", true);
         },
         "Z:", NETDRIVE_OK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.setUp(m_drives.Reset());
        EXPECT_EQ(MapNetworkDrive(c.letter, share, "u", "p"), c.result);
    }
    // The cases run in order, so Z: holds the new share only if the last mapping, over the
    // remembered letter, went through.
    EXPECT_EQ(m_drives->Letters().at("Z:").remoteName, share);
}

TEST_F(DriveMappingTest, BusyLetterKeepsItsShare)
{
    m_drives->SetLetter("Z:", "\\\\10.0.0.9\\busy");
    m_drives->SetOpenFiles("\\\\10.0.0.9\\busy", true);
    // Even a forced cancel is refused while files are open on the share.
    EXPECT_EQ(m_drives->CancelConnection("Z:", true), NETDRIVE_OPEN_FILES);
    // A second letter on the same share can go: the share stays reached by Z.
    m_drives->SetLetter("Y:", "\\\\10.0.0.9\\busy");
    EXPECT_EQ(m_drives->CancelConnection("Y:", true), NETDRIVE_OK);
    wxString remote;
    // Z: must still report its share after Y: was cancelled.
    EXPECT_EQ(m_drives->GetConnection("Z:", remote), NETDRIVE_OK);
    EXPECT_EQ(remote, "\\\\10.0.0.9\\busy");
}

// A two-part host-and-share name becomes an smb URI ending in a slash, with reserved characters in
// the share percent-encoded. These give an empty string: an empty share, a deeper path, a user
// part, "..", an empty host, forward slashes and a bare letter.
TEST(RemoteNameTest, AddressesForTheFileManager)
{
    struct Case
    {
        const char* remote;
        const char* uri;
    };
    const Case cases[] = {
        {"\\\\10.0.0.5\\public", "smb://10.0.0.5/public/"},
        {"\\\\10.0.0.5", "smb://10.0.0.5/"},
        {"\\\\nas\\My Music", "smb://nas/My%20Music/"},
        {"\\\\nas\\a#b?c", "smb://nas/a%23b%3Fc/"},
        {"\\\\10.0.0.5\\", ""},
        {"\\\\10.0.0.5\\a\\b", ""},
        {"\\\\user@host\\s", ""},
        {"\\\\host\\..", ""},
        {"\\\\\\share", ""},
        {"//10.0.0.5/public", ""},
        {"Z:", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RemoteNameToURI(c.remote), c.uri) << c.remote;
    // A share name built from UTF-8 bytes comes out as those same bytes, percent-encoded one by
    // one.
    EXPECT_EQ(RemoteNameToURI(wxString::FromUTF8("\\\\nas\\\xC3\xA4")), "smb://nas/%C3%A4/");
    // A newline inside the share makes the whole name refused rather than encoded.
    EXPECT_EQ(RemoteNameToURI("\\\\nas\\a\nb"), "");
}

} // namespace
