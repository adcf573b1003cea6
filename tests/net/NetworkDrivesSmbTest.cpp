// The desktop's network drives against a real SMB server: letters mounted through GVfs,
// each kind of failure with its own code, and the letter table only its owner can read.
#include <gtest/gtest.h>

#include <gio/gio.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "DriveMapping.h"
#include "FtpTestServer.h"
#include "GioNetworkDrives.h"
#include "SmbTestServer.h"

namespace {

using hdktest::SmbTestServer;

const wxString SERVER = wxString("\\\\") + SmbTestServer::ADDRESS;
const wxString PUBLIC_SHARE = SERVER + "\\public";
const wxString PHOTO_SHARE = SERVER + "\\photo";

// The names in a folder reached through the SMB client, or "" when it cannot be listed.
std::string ListFolder(const std::string& uri)
{
    GFile* folder = g_file_new_for_uri(uri.c_str());
    GFileEnumerator* names = g_file_enumerate_children(folder, G_FILE_ATTRIBUTE_STANDARD_NAME,
                                                       G_FILE_QUERY_INFO_NONE, nullptr, nullptr);
    std::string list;
    while (GFileInfo* info =
               names ? g_file_enumerator_next_file(names, nullptr, nullptr) : nullptr) {
        list += std::string(g_file_info_get_name(info)) + " ";
        g_object_unref(info);
    }
    if (names)
        g_object_unref(names);
    g_object_unref(folder);
    return list;
}

bool IsMounted(const std::string& uri)
{
    GFile* file = g_file_new_for_uri(uri.c_str());
    GMount* mount = g_file_find_enclosing_mount(file, nullptr, nullptr);
    g_object_unref(file);
    if (mount)
        g_object_unref(mount);
    return mount != nullptr;
}

class SmbDrives : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_server.Start()) << m_server.Error();
        auto drives = std::make_unique<GioNetworkDrives>(wxString(m_server.Dir()) +
                                                         "/data/DriveLetters.conf");
        m_drives = drives.get();
        m_previous = NetworkDrives::Install(std::move(drives));
    }
    void TearDown() override { NetworkDrives::Install(std::move(m_previous)); }

    std::string Uri(const char* share) const
    {
        return std::string("smb://") + SmbTestServer::ADDRESS + "/" + share + "/";
    }

    // Writes a file into the public share through the SMB client; the account it was
    // written as (its owner on the server's disk), or -1 when it could not be written.
    long WrittenAs(const std::string& name)
    {
        GFile* written = g_file_new_for_uri((Uri("public") + name).c_str());
        const bool ok = g_file_replace_contents(written, "x", 1, nullptr, FALSE,
                                                G_FILE_CREATE_NONE, nullptr, nullptr, nullptr);
        g_object_unref(written);
        struct stat file
        {};
        if (!ok || stat((m_server.ShareDir("public") + "/" + name).c_str(), &file) != 0)
            return -1;
        return long(file.st_uid);
    }

    SmbTestServer m_server;
    GioNetworkDrives* m_drives = nullptr;
    std::unique_ptr<NetworkDrives> m_previous;
};

TEST_F(SmbDrives, MountsRemapsReportsAndUnmounts)
{
    // A letter mounted and remembered in a table only its owner can read.
    EXPECT_EQ(MapNetworkDrive("Z:", PUBLIC_SHARE, "root", "secret"), NETDRIVE_OK);
    wxString remote;
    EXPECT_EQ(m_drives->GetConnection("Z:", remote), NETDRIVE_OK);
    EXPECT_EQ(remote, PUBLIC_SHARE);
    EXPECT_NE(ListFolder(Uri("public")).find("hello.txt"), std::string::npos);
    struct stat table
    {};
    ASSERT_EQ(stat(m_drives->TablePath().fn_str(), &table), 0);
    EXPECT_EQ(table.st_mode & 0777, 0600u);
    EXPECT_EQ(hdktest::ReadFile(m_drives->TablePath().ToStdString()),
              "Z:\t" + PUBLIC_SHARE.ToStdString() + "\n");

    // Mapped again under another account: what it writes is that account's.
    EXPECT_EQ(MapNetworkDrive("Z:", PUBLIC_SHARE, "daemon", "other"), NETDRIVE_OK);
    EXPECT_EQ(WrittenAs("by-daemon.txt"), 1); // daemon

    // Every failure says what went wrong, and leaves no letter behind.
    struct Case
    {
        const char* name;
        wxString remote;
        const char* password;
        int result;
    };
    const Case cases[] = {
        {"wrong password", PHOTO_SHARE, "wrong", NETDRIVE_LOGON_FAILURE},
        {"missing share", SERVER + "\\nosuch", "secret", NETDRIVE_BAD_NET_NAME},
        {"nothing serves SMB there", "\\\\127.0.0.1\\public", "secret",
         NETDRIVE_CONNECTION_REFUSED},
        {"not a remote name", "//host/share", "secret", NETDRIVE_BAD_NET_NAME},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MapNetworkDrive("Y:", c.remote, "root", c.password), c.result);
        EXPECT_EQ(m_drives->GetConnection("Y:", remote), NETDRIVE_NOT_CONNECTED);
    }
    EXPECT_FALSE(IsMounted(Uri("photo")));

    // A share mounted by someone else's hand and unmounted again: the letter is only
    // remembered, and bringing the device's letters back mounts it again.
    EXPECT_EQ(MapNetworkDrive("X:", PHOTO_SHARE, "root", "secret"), NETDRIVE_OK);
    EXPECT_EQ(m_drives->CancelConnection(PHOTO_SHARE, true),
              NETDRIVE_NOT_CONNECTED); // it belongs to X
    ASSERT_EQ(std::system(("gio mount -u " + Uri("photo")).c_str()), 0);
    EXPECT_EQ(m_drives->GetConnection("X:", remote), NETDRIVE_CONNECTION_UNAVAIL);
    ReconnectHostDrives(SmbTestServer::ADDRESS, "", "root", "secret");
    EXPECT_EQ(m_drives->GetConnection("X:", remote), NETDRIVE_OK);
    EXPECT_EQ(m_drives->GetConnection("Z:", remote), NETDRIVE_OK);

    // The device itself without a letter (what the file manager is then opened on): GVfs
    // browses the server's shares; it keeps that mount out of sight and ends it itself.
    EXPECT_EQ(MapNetworkDrive("", SERVER, "root", "secret"), NETDRIVE_OK);
    EXPECT_NE(ListFolder(std::string("smb://") + SmbTestServer::ADDRESS + "/").find("public"),
              std::string::npos);

    for (const char* letter : {"Z:", "X:"}) {
        EXPECT_EQ(m_drives->CancelConnection(letter, true), NETDRIVE_OK) << letter;
        EXPECT_EQ(m_drives->GetConnection(letter, remote), NETDRIVE_NOT_CONNECTED) << letter;
    }
    EXPECT_FALSE(IsMounted(Uri("public")));
    EXPECT_FALSE(IsMounted(Uri("photo")));
    EXPECT_EQ(hdktest::ReadFile(m_drives->TablePath().ToStdString()), "");
}

// What the file manager does when a share is opened: it mounts it with a mount
// operation of its own, which would put a password dialog before the user. Gives up
// at the first ask; the number of asks, and whether the share is then mounted.
int AsksToOpen(const std::string& uri)
{
    struct Open
    {
        int asks = 0;
        bool done = false;
    } open;
    GMainContext* context = g_main_context_new();
    g_main_context_push_thread_default(context);
    GFile* file = g_file_new_for_uri(uri.c_str());
    GMountOperation* op = g_mount_operation_new();
    g_signal_connect(op, "ask-password",
                     G_CALLBACK(+[](GMountOperation* op, const char*, const char*, const char*,
                                    GAskPasswordFlags, gpointer data) {
                         ++static_cast<Open*>(data)->asks;
                         g_mount_operation_reply(op, G_MOUNT_OPERATION_ABORTED);
                     }),
                     &open);
    g_file_mount_enclosing_volume(
        file, G_MOUNT_MOUNT_NONE, op, nullptr,
        +[](GObject* source, GAsyncResult* result, gpointer data) {
            g_file_mount_enclosing_volume_finish(G_FILE(source), result, nullptr);
            static_cast<Open*>(data)->done = true;
        },
        &open);
    const gint64 end = g_get_monotonic_time() + 20 * G_USEC_PER_SEC;
    while (!open.done && g_get_monotonic_time() < end)
        g_main_context_iteration(context, TRUE);
    g_object_unref(op);
    g_object_unref(file);
    g_main_context_pop_thread_default(context);
    g_main_context_unref(context);
    return open.asks;
}

// The device page's directory button connects to the device itself with the account;
// every share the file manager then opens finds the account in place and asks nothing.
TEST_F(SmbDrives, SharesOpenedAfterTheDeviceConnectionAskNothing)
{
    ReconnectHostDrives(SmbTestServer::ADDRESS, "", "daemon", "other");
    ASSERT_EQ(MapNetworkDrive("", SERVER, "daemon", "other"), NETDRIVE_OK);
    for (const char* share : {"public", "photo"}) {
        SCOPED_TRACE(share);
        EXPECT_EQ(AsksToOpen(Uri(share)), 0);
        EXPECT_TRUE(IsMounted(Uri(share)));
    }
    EXPECT_NE(ListFolder(Uri("photo")).find("picture.txt"), std::string::npos);

    // The button again under another account: the shares are that account's now.
    ReconnectHostDrives(SmbTestServer::ADDRESS, "", "root", "secret");
    ASSERT_EQ(MapNetworkDrive("", SERVER, "root", "secret"), NETDRIVE_OK);
    EXPECT_EQ(WrittenAs("by-root.txt"), 0);
}

} // namespace

namespace {

// Without GVfs on the desktop (here: GIO told to use local files only) nothing is
// mounted and the reason has a code of its own. ctest runs each case in a process of
// its own, so the setting takes effect before GIO is first used.
TEST(SmbDrivesWithoutClient, MissingClientHasItsOwnCode)
{
    setenv("GIO_USE_VFS", "local", 1);
    const std::string dir = hdktest::MakeTempDir("nogvfs");
    GioNetworkDrives drives(wxString(dir) + "/DriveLetters.conf");
    EXPECT_EQ(drives.AddConnection("Z:", "\\\\10.79.0.5\\public", "root", "secret"),
              NETDRIVE_NO_NETWORK);
    wxString remote;
    EXPECT_EQ(drives.GetConnection("Z:", remote), NETDRIVE_NOT_CONNECTED);
    unsetenv("GIO_USE_VFS");
    std::filesystem::remove_all(dir);
}

} // namespace
