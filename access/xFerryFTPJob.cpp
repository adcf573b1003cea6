// The upload job record.
#include "xFerryFTPJob.h"

#include <wx/config.h>

#include "FileNameBytes.h"

namespace {

// Splits a path after its last "/", sharing the folder with the last one when equal.
void SplitPath(const std::string& path, std::shared_ptr<const std::string>* last,
               std::shared_ptr<const std::string>& folder, std::string& name)
{
    // The folder keeps its trailing "/": for "a/b/c.mp4" slash is 3, the name is "c.mp4" and the
    // folder is the first 4 bytes, "a/b/". Without any "/" the whole path is the name and the
    // folder is null.
    const size_t slash = path.rfind('/');
    name = slash == std::string::npos ? path : path.substr(slash + 1);
    // Each job keeps its name for as long as the list holds it, so release of the copy's spare
    // capacity is asked for.
    name.shrink_to_fit();
    if (slash == std::string::npos) {
        folder.reset();
        return;
    }
    // Shared only with the folder of the immediately previous call, compared by length and bytes,
    // so jobs of one folder in a row hold one string, while alternating folders each get their
    // own.
    if (last && *last && last->get()->size() == slash + 1 &&
        path.compare(0, slash + 1, **last) == 0) {
        folder = *last;
        return;
    }
    folder = std::make_shared<const std::string>(path, 0, slash + 1);
    if (last)
        *last = folder;
}

// One shared empty login, so m_login is never null and Login() can dereference it without a check.
const std::shared_ptr<const xFerryLogin>& NoLogin()
{
    static const auto none = std::make_shared<const xFerryLogin>();
    return none;
}

} // namespace

xFerryFTPJob::xFerryFTPJob()
    : m_transferred(0), m_total(0), m_id(0), m_state(JOB_QUEUED), m_fault(FAULT_NONE),
      m_mediaType(MEDIA_OTHER), m_started(false), m_startedSize(0), m_startedTime(0),
      m_temporary(false), m_renameCut(false), m_ownRemoteName(false), m_rootLength(0),
      m_login(NoLogin())
{}

// The remote name is taken before the local name changes, so a job that sent its file under the
// old local name keeps that name: when "x/a.mp4" becomes "y/b.mp4", "a.mp4" differs from "b.mp4"
// and is stored as the job's own remote name. The root length is dropped because it measured the
// old path.
void xFerryFTPJob::SetLocalBytes(const std::string& path, xFerryJobFolders* folders)
{
    const std::string remoteName = m_ownRemoteName ? m_remoteName : m_localName;
    SplitPath(path, folders ? &folders->local : nullptr, m_localFolder, m_localName);
    m_ownRemoteName = remoteName != m_localName;
    m_remoteName = m_ownRemoteName ? remoteName : std::string();
    m_rootLength = 0;
}

// With "/media/drop/sub/f.mp4", length 11 passes since byte 11 is "/"; a length at or past the
// path's end, or not just before a "/", leaves none.
bool xFerryFTPJob::SetRootLength(size_t length)
{
    m_rootLength = 0;
    if (length == 0)
        return true;
    const std::string path = LocalBytes();
    if (length >= path.size() || path[length] != '/' || length > UINT32_MAX)
        return false;
    m_rootLength = static_cast<std::uint32_t>(length);
    return true;
}

void xFerryFTPJob::SetLocalPath(const wxString& path, xFerryJobFolders* folders)
{
    SetLocalBytes(NameToBytes(path), folders);
}

std::string xFerryFTPJob::LocalBytes() const
{
    return m_localFolder ? *m_localFolder + m_localName : m_localName;
}

wxString xFerryFTPJob::LocalPath() const
{
    return NameFromBytes(LocalBytes());
}

wxString xFerryFTPJob::LocalName() const
{
    return NameFromBytes(m_localName);
}

void xFerryFTPJob::SetDestination(const wxString& destination, xFerryJobFolders* folders)
{
    std::string name;
    SplitPath(NameToBytes(destination), folders ? &folders->remote : nullptr, m_remoteFolder, name);
    m_ownRemoteName = name != m_localName;
    m_remoteName = m_ownRemoteName ? std::move(name) : std::string();
}

std::string xFerryFTPJob::DestinationBytes() const
{
    const std::string& name = m_ownRemoteName ? m_remoteName : m_localName;
    return m_remoteFolder ? *m_remoteFolder + name : name;
}

wxString xFerryFTPJob::Destination() const
{
    return NameFromBytes(DestinationBytes());
}

void xFerryFTPJob::SetLogin(const xFerryLogin& login)
{
    m_login = std::make_shared<const xFerryLogin>(login);
}

void xFerryFTPJob::SetLogin(std::shared_ptr<const xFerryLogin> login)
{
    m_login = login ? std::move(login) : NoLogin();
}

bool HasCommandBreak(const wxString& text)
{
    for (wxUniChar c : text)
        if (c == '\r' || c == '\n' || c == 0)
            return true;
    return false;
}

int ReadImporterPort(const wxConfigBase& config)
{
    // A port no connection can use would only fail every job made with it.
    long port = 0;
    if (!config.Read("/xFerry/Port", &port) || port < 1 || port > 65535)
        return 21;
    return static_cast<int>(port);
}
