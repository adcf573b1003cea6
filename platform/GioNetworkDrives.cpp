// Drive letters of the user kept in a private table; the shares behind them mounted through
// GVfs, with the credentials given once. GIO calls run on a private main context, so no
// window event is handled while a mount is waited for, and every wait has an end.
#include "GioNetworkDrives.h"

#include <wx/log.h>
#include <wx/filename.h>
#include <wx/tokenzr.h>

#include <gio/gio.h>

#include "OwnFile.h"

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

// The table holds at most 26 short lines; a file past this is not ours.
constexpr size_t MAX_TABLE_SIZE = 64 * 1024;

// Waits an unmount or a lookup may take; a mount's wait is the backend's own.
constexpr int UNMOUNT_SECONDS = 15;
// After a cancelled wait, how long GVfs gets to end the operation.
constexpr int CANCEL_GRACE_SECONDS = 5;

// One GIO operation run to its end on a private main context.
struct GioWait
{
    GMainContext* context = nullptr;
    GCancellable* cancellable = nullptr;
    bool done = false;
    bool timedOut = false;
    GError* error = nullptr;
    // Mounting: the credentials, and how often GVfs asked for them.
    std::string user;
    std::string password;
    int asks = 0;
    // Unmounting: GVfs asked whether to end the programs that hold files open.
    bool busy = false;
};

// Which GIO error means which result; the first matching row counts.
struct ErrorCode
{
    GIOErrorEnum error;
    int code;
};

const ErrorCode MOUNT_ERRORS[] = {
    {G_IO_ERROR_ALREADY_MOUNTED, NETDRIVE_OK},
    {G_IO_ERROR_FAILED_HANDLED, NETDRIVE_LOGON_FAILURE}, // we gave up on the second ask
    {G_IO_ERROR_PERMISSION_DENIED, NETDRIVE_LOGON_FAILURE},
    {G_IO_ERROR_NOT_FOUND, NETDRIVE_BAD_NET_NAME},
    {G_IO_ERROR_CONNECTION_REFUSED, NETDRIVE_CONNECTION_REFUSED},
    {G_IO_ERROR_HOST_NOT_FOUND, NETDRIVE_BAD_NET_PATH},
    {G_IO_ERROR_HOST_UNREACHABLE, NETDRIVE_BAD_NET_PATH},
    {G_IO_ERROR_NETWORK_UNREACHABLE, NETDRIVE_BAD_NET_PATH},
    {G_IO_ERROR_TIMED_OUT, NETDRIVE_TIMEOUT},
    {G_IO_ERROR_CANCELLED, NETDRIVE_TIMEOUT},
    {G_IO_ERROR_NOT_SUPPORTED, NETDRIVE_NO_NETWORK},
    {G_IO_ERROR_BUSY, NETDRIVE_OPEN_FILES},
};

// The SMB backend reports most failures as a plain failure whose message ends with the
// system's text for the errno; these are the ones with a code of their own.
struct ErrnoCode
{
    int number;
    int code;
};

const ErrnoCode MOUNT_ERRNOS[] = {
    {ENOENT, NETDRIVE_BAD_NET_NAME},       {ECONNREFUSED, NETDRIVE_CONNECTION_REFUSED},
    {EACCES, NETDRIVE_LOGON_FAILURE},      {EPERM, NETDRIVE_LOGON_FAILURE},
    {EHOSTUNREACH, NETDRIVE_BAD_NET_PATH}, {ENETUNREACH, NETDRIVE_BAD_NET_PATH},
    {ETIMEDOUT, NETDRIVE_TIMEOUT},
};

bool EndsWith(const std::string& text, const char* tail)
{
    const size_t n = std::strlen(tail);
    return n > 0 && text.size() >= n && text.compare(text.size() - n, n, tail) == 0;
}

int CodeOfError(const GError* error, int otherwise)
{
    if (!error)
        return NETDRIVE_OK;
    if (error->domain == G_DBUS_ERROR)
        return NETDRIVE_NO_NETWORK; // no session bus or no GVfs daemon on it
    if (error->domain != G_IO_ERROR)
        return otherwise;
    for (const ErrorCode& row : MOUNT_ERRORS)
        if (error->code == row.error)
            return row.code;
    // The text is the daemon's: try it in English and in this process's language.
    const std::string message = error->message ? error->message : "";
    for (const ErrnoCode& row : MOUNT_ERRNOS)
        if (EndsWith(message, strerrordesc_np(row.number)) ||
            EndsWith(message, g_strerror(row.number)))
            return row.code;
    return otherwise;
}

gboolean CancelOnTimeout(gpointer data)
{
    auto* wait = static_cast<GioWait*>(data);
    wait->timedOut = true;
    g_cancellable_cancel(wait->cancellable);
    return G_SOURCE_REMOVE;
}

// Runs the private context until the operation ends or its wait and the grace time are
// over. False when GVfs never ended it: the wait must then be left alive (it is leaked).
bool RunToEnd(GioWait& wait, int seconds)
{
    GSource* timeout = g_timeout_source_new_seconds(seconds);
    g_source_set_callback(timeout, CancelOnTimeout, &wait, nullptr);
    g_source_attach(timeout, wait.context);
    const gint64 giveUp =
        g_get_monotonic_time() + gint64(seconds + CANCEL_GRACE_SECONDS) * G_USEC_PER_SEC;
    while (!wait.done && g_get_monotonic_time() < giveUp) {
        if (!g_main_context_iteration(wait.context, FALSE))
            g_usleep(10000);
    }
    g_source_destroy(timeout);
    g_source_unref(timeout);
    return wait.done;
}

void OnAskPassword(GMountOperation* op, const char*, const char*, const char* defaultDomain,
                   GAskPasswordFlags flags, gpointer data)
{
    auto* wait = static_cast<GioWait*>(data);
    // A second ask means the first answer was refused: give up instead of asking the user.
    if (++wait->asks > 1) {
        g_mount_operation_reply(op, G_MOUNT_OPERATION_ABORTED);
        return;
    }
    const bool anonymous = wait->user.empty() && (flags & G_ASK_PASSWORD_ANONYMOUS_SUPPORTED);
    g_mount_operation_set_anonymous(op, anonymous);
    g_mount_operation_set_username(op, wait->user.c_str());
    g_mount_operation_set_password(op, wait->password.c_str());
    if (flags & G_ASK_PASSWORD_NEED_DOMAIN)
        g_mount_operation_set_domain(op, defaultDomain ? defaultDomain : "");
    g_mount_operation_set_password_save(op, G_PASSWORD_SAVE_NEVER);
    g_mount_operation_reply(op, G_MOUNT_OPERATION_HANDLED);
}

void OnAskQuestion(GMountOperation* op, const char*, const char**, gpointer)
{
    g_mount_operation_reply(op, G_MOUNT_OPERATION_ABORTED);
}

// Unmounting while other programs hold files open: never end them, keep the share.
void OnShowProcesses(GMountOperation* op, const char*, GArray*, const char**, gpointer data)
{
    static_cast<GioWait*>(data)->busy = true;
    g_mount_operation_reply(op, G_MOUNT_OPERATION_ABORTED);
}

void OnUnmountQuestion(GMountOperation* op, const char*, const char**, gpointer data)
{
    static_cast<GioWait*>(data)->busy = true;
    g_mount_operation_reply(op, G_MOUNT_OPERATION_ABORTED);
}

void OnMounted(GObject* source, GAsyncResult* result, gpointer data)
{
    auto* wait = static_cast<GioWait*>(data);
    g_file_mount_enclosing_volume_finish(G_FILE(source), result, &wait->error);
    wait->done = true;
}

void OnUnmounted(GObject* source, GAsyncResult* result, gpointer data)
{
    auto* wait = static_cast<GioWait*>(data);
    g_mount_unmount_with_operation_finish(G_MOUNT(source), result, &wait->error);
    wait->done = true;
}

// A GioWait on a fresh private context, made the thread's default while it lives.
class PrivateContext
{
public:
    PrivateContext() : m_wait(new GioWait)
    {
        m_wait->context = g_main_context_new();
        m_wait->cancellable = g_cancellable_new();
        g_main_context_push_thread_default(m_wait->context);
    }
    ~PrivateContext()
    {
        g_main_context_pop_thread_default(m_wait->context);
        if (!m_wait->done)
            return; // GVfs still holds the wait: it must outlive us
        if (m_wait->error)
            g_error_free(m_wait->error);
        g_object_unref(m_wait->cancellable);
        g_main_context_unref(m_wait->context);
        delete m_wait;
    }
    GioWait& Wait() { return *m_wait; }

private:
    GioWait* m_wait;
};

bool HasSmbClient()
{
    GVfs* vfs = g_vfs_get_default();
    if (!vfs || !g_vfs_is_active(vfs))
        return false;
    for (const gchar* const* scheme = g_vfs_get_supported_uri_schemes(vfs); scheme && *scheme;
         ++scheme)
        if (std::strcmp(*scheme, "smb") == 0)
            return true;
    return false;
}

// The GVfs mount that holds uri, or nullptr (the caller unrefs it).
GMount* FindMount(const wxString& uri)
{
    if (!HasSmbClient())
        return nullptr;
    GFile* file = g_file_new_for_uri(uri.utf8_str());
    GMount* mount = g_file_find_enclosing_mount(file, nullptr, nullptr);
    g_object_unref(file);
    return mount;
}

bool IsMounted(const wxString& remoteName)
{
    GMount* mount = FindMount(RemoteNameToURI(remoteName));
    if (mount)
        g_object_unref(mount);
    return mount != nullptr;
}

int Mount(const wxString& remoteName, const wxString& user, const wxString& password, int seconds)
{
    if (!HasSmbClient())
        return NETDRIVE_NO_NETWORK;
    PrivateContext context;
    GioWait& wait = context.Wait();
    wait.user = user.utf8_string();
    wait.password = password.utf8_string();
    GFile* file = g_file_new_for_uri(RemoteNameToURI(remoteName).utf8_str());
    GMountOperation* op = g_mount_operation_new();
    g_signal_connect(op, "ask-password", G_CALLBACK(OnAskPassword), &wait);
    g_signal_connect(op, "ask-question", G_CALLBACK(OnAskQuestion), &wait);
    g_file_mount_enclosing_volume(file, G_MOUNT_MOUNT_NONE, op, wait.cancellable, OnMounted, &wait);
    const bool ended = RunToEnd(wait, seconds);
    if (ended) {
        g_signal_handlers_disconnect_by_data(op, &wait);
        g_object_unref(op);
        g_object_unref(file);
    }
    if (!ended || wait.timedOut)
        return NETDRIVE_TIMEOUT;
    if (wait.error)
        wxLogVerbose("Mounting %s: %s", RemoteNameToURI(remoteName),
                     wxString::FromUTF8(wait.error->message));
    return CodeOfError(wait.error, NETDRIVE_FAILED);
}

// The shares a mounted server lists, as remote names ("\\host\share"); hidden ones
// (ending in "$") left out, and none when the listing takes too long. Listed by GIO's
// blocking calls, cut short by a watchdog: a second asynchronous listing of the server
// on a new private context was never answered.
std::vector<wxString> ListShares(const wxString& remoteName)
{
    std::vector<wxString> shares;
    GCancellable* cancellable = g_cancellable_new();
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    std::thread watchdog([&] {
        std::unique_lock<std::mutex> lock(mutex);
        if (!finished.wait_for(lock, std::chrono::seconds(UNMOUNT_SECONDS), [&] { return done; }))
            g_cancellable_cancel(cancellable);
    });
    GFile* server = g_file_new_for_uri(RemoteNameToURI(remoteName).utf8_str());
    GFileEnumerator* entries = g_file_enumerate_children(
        server, G_FILE_ATTRIBUTE_STANDARD_NAME, G_FILE_QUERY_INFO_NONE, cancellable, nullptr);
    while (GFileInfo* info =
               entries ? g_file_enumerator_next_file(entries, cancellable, nullptr) : nullptr) {
        const wxString name = wxString::FromUTF8(g_file_info_get_name(info));
        wxString host, share;
        if (!name.EndsWith("$") && SplitRemoteName(remoteName + "\\" + name, host, share))
            shares.push_back(remoteName + "\\" + name);
        g_object_unref(info);
    }
    {
        std::lock_guard<std::mutex> lock(mutex);
        done = true;
    }
    finished.notify_all();
    watchdog.join();
    if (entries)
        g_object_unref(entries);
    g_object_unref(server);
    g_object_unref(cancellable);
    return shares;
}

// Unmounts the share of remoteName; never forced. Without a mount operation GVfs would
// unmount under open files; with one it asks first, and the answer is always no.
int Unmount(const wxString& remoteName)
{
    GMount* mount = FindMount(RemoteNameToURI(remoteName));
    if (!mount)
        return NETDRIVE_NOT_CONNECTED;
    PrivateContext context;
    GioWait& wait = context.Wait();
    GMountOperation* op = g_mount_operation_new();
    g_signal_connect(op, "show-processes", G_CALLBACK(OnShowProcesses), &wait);
    g_signal_connect(op, "ask-question", G_CALLBACK(OnUnmountQuestion), &wait);
    g_mount_unmount_with_operation(mount, G_MOUNT_UNMOUNT_NONE, op, wait.cancellable, OnUnmounted,
                                   &wait);
    const bool ended = RunToEnd(wait, UNMOUNT_SECONDS);
    if (ended) {
        g_signal_handlers_disconnect_by_data(op, &wait);
        g_object_unref(op);
        g_object_unref(mount);
    }
    if (!ended || wait.timedOut)
        return NETDRIVE_TIMEOUT;
    if (wait.busy)
        return NETDRIVE_OPEN_FILES;
    return CodeOfError(wait.error, NETDRIVE_FAILED);
}

} // namespace

GioNetworkDrives::GioNetworkDrives(const wxString& tablePath, int mountSeconds)
    : m_tablePath(tablePath), m_mountSeconds(mountSeconds)
{}

int GioNetworkDrives::AddConnection(const wxString& localName, const wxString& remoteName,
                                    const wxString& user, const wxString& password)
{
    wxString host, share;
    if (!localName.empty() && !IsDriveLetterName(localName))
        return NETDRIVE_BAD_DEVICE;
    if (!SplitRemoteName(remoteName, host, share))
        return NETDRIVE_BAD_NET_NAME;
    LetterTable letters = LoadTable();
    const auto held = letters.find(localName);
    if (held != letters.end())
        return IsMounted(held->second) ? NETDRIVE_ALREADY_ASSIGNED : NETDRIVE_ALREADY_REMEMBERED;
    const int result = Mount(remoteName, user, password, m_mountSeconds);
    if (result == NETDRIVE_OK && share.empty())
        MountShares(remoteName, user, password, letters);
    if (result != NETDRIVE_OK || localName.empty())
        return result;
    letters[localName] = remoteName;
    return SaveTable(letters) ? NETDRIVE_OK : NETDRIVE_FAILED;
}

void GioNetworkDrives::MountShares(const wxString& remoteName, const wxString& user,
                                   const wxString& password, const LetterTable& letters)
{
    // Each share is a mount of its own that would ask for the account again when the file
    // manager opens it: they are mounted with it now. One mounted earlier under another
    // account is mounted again, unless a letter holds it; one the account may not open
    // is left for the file manager to ask about.
    for (const wxString& share : ListShares(remoteName)) {
        bool lettered = false;
        for (const auto& held : letters)
            lettered = lettered || held.second == share;
        if (lettered)
            continue;
        Unmount(share);
        Mount(share, user, password, m_mountSeconds);
    }
}

int GioNetworkDrives::CancelConnection(const wxString& name, bool)
{
    LetterTable letters = LoadTable();
    wxString remoteName = name;
    if (IsDriveLetterName(name)) {
        const auto held = letters.find(name);
        if (held == letters.end())
            return NETDRIVE_NOT_CONNECTED;
        remoteName = held->second;
        letters.erase(held);
    }
    bool reachedByLetter = false;
    for (const auto& [letter, remote] : letters)
        reachedByLetter = reachedByLetter || remote == remoteName;
    if (reachedByLetter) {
        // Another letter still uses the mount: only the letter goes.
        if (name == remoteName)
            return NETDRIVE_NOT_CONNECTED;
        return SaveTable(letters) ? NETDRIVE_OK : NETDRIVE_FAILED;
    }
    const int unmounted = Unmount(remoteName);
    if (name == remoteName)
        return unmounted;
    if (unmounted != NETDRIVE_OK && unmounted != NETDRIVE_NOT_CONNECTED)
        return unmounted; // the letter stays with its connection
    return SaveTable(letters) ? NETDRIVE_OK : NETDRIVE_FAILED;
}

int GioNetworkDrives::GetConnection(const wxString& localName, wxString& remoteName)
{
    if (!IsDriveLetterName(localName))
        return NETDRIVE_BAD_DEVICE;
    const LetterTable letters = LoadTable();
    const auto held = letters.find(localName);
    if (held == letters.end())
        return NETDRIVE_NOT_CONNECTED;
    remoteName = held->second;
    return IsMounted(remoteName) ? NETDRIVE_OK : NETDRIVE_CONNECTION_UNAVAIL;
}

bool GioNetworkDrives::HoldsLocalDisk(const wxString&)
{
    return false;
}

GioNetworkDrives::LetterTable GioNetworkDrives::LoadTable() const
{
    // Read again only when another file stands there or the file changed: a page that asks
    // for every letter reads the table once.
    const std::string table(m_tablePath.fn_str());
    struct stat st;
    if (lstat(table.c_str(), &st) != 0) {
        m_cachedStamp = TableStamp();
        m_cached.clear();
        return m_cached;
    }
    const TableStamp stamp{true,       st.st_dev,         st.st_ino,
                           st.st_size, st.st_mtim.tv_sec, st.st_mtim.tv_nsec};
    if (stamp == m_cachedStamp)
        return m_cached;

    LetterTable letters;
    std::string bytes, fault;
    if (OwnFile::Read(table, MAX_TABLE_SIZE, bytes, fault) == OwnFile::READ_REFUSED) {
        // Damaged: kept for a look, and the letters start empty.
        const std::string aside = OwnFile::SetAside(table, table + ".moved");
        if (aside.empty())
            wxLogWarning("The drive letter table %s %s and cannot be moved aside.", m_tablePath,
                         fault);
        else
            wxLogWarning("The drive letter table %s %s; it was moved to %s.", m_tablePath, fault,
                         wxString(aside.c_str(), wxConvFile));
        m_cachedStamp = TableStamp();
        m_cached.clear();
        return letters;
    }
    wxStringTokenizer lines(wxString::FromUTF8(bytes.data(), bytes.size()), "\n");
    while (lines.HasMoreTokens()) {
        const wxString line = lines.GetNextToken();
        const wxString letter = line.BeforeFirst('\t');
        const wxString remote = line.AfterFirst('\t');
        wxString host, share;
        if (IsDriveLetterName(letter) && SplitRemoteName(remote, host, share))
            letters[letter] = remote;
    }
    m_cached = letters;
    m_cachedStamp = stamp;
    return letters;
}

bool GioNetworkDrives::SaveTable(const LetterTable& letters) const
{
    std::string text;
    for (const auto& [letter, remote] : letters)
        text += (letter + "\t" + remote + "\n").utf8_string();
    const wxFileName path(m_tablePath);
    if (!path.DirExists() && !path.Mkdir(0700, wxPATH_MKDIR_FULL))
        return false;
    m_cachedStamp = TableStamp();
    const std::string table(m_tablePath.fn_str());
    struct stat st;
    if (lstat(table.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        OwnFile::SetAside(table, table + ".moved"); // a folder would take no rename over it
    if (const int error = OwnFile::Write(table, text)) {
        wxLogWarning("Cannot write the drive letter table %s: %s.", m_tablePath, strerror(error));
        return false;
    }
    return true;
}
