// Planning a drop: walking dropped folders and choosing each file's destination.
#include "xFerryPlanner.h"

#include <sys/stat.h>

#include <cstdlib>

#include <algorithm>

#include <wx/log.h>

#include "FileNameBytes.h"
#include "MediaType.h"
#include "xFerryLocalFile.h"

namespace {

// stat follows links, so a link that names a folder counts as a folder here.
bool IsFolder(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// True when target, a path with its links resolved, names something inside the folder
// root (resolved too).
bool IsInside(const std::string& target, const std::string& root)
{
    // An empty root, left when realpath failed in PlanPath, puts every link outside, so none is
    // followed.
    if (root.empty())
        return false;
    // The added "/" keeps a sibling such as "/a/bc" from matching root "/a/b", and makes the root
    // itself not count as inside. "/" already ends in one.
    const std::string prefix = root == "/" ? root : root + "/";
    return target.compare(0, prefix.size(), prefix) == 0;
}

// A plain, case-sensitive substring test over each whole entry, so the permission part after the
// comma is searched too.
bool ContainsShare(const wxArrayString& shares, const wxString& word)
{
    for (const wxString& entry : shares)
        if (entry.Contains(word))
            return true;
    return false;
}

} // namespace

// The targets are fixed once from the share list. One login object is made for the drop and shared
// by every job it plans.
xFerryPlanner::xFerryPlanner(bool shareMode, const wxString& share, const wxArrayString& paths,
                             const Settings& settings, TagReader tags, Clock clock)
    : m_shareMode(shareMode), m_share(share), m_paths(paths), m_settings(settings),
      m_targets(AutoTargets(settings.shares)), m_tags(std::move(tags)), m_clock(std::move(clock))
{
    m_login = std::make_shared<const xFerryLogin>(
        xFerryLogin{settings.ip, settings.port, settings.account, settings.password});
}

wxDateTime xFerryPlanner::Today() const
{
    // An empty Clock falls back to the real time.
    return m_clock ? m_clock() : wxDateTime::Now();
}

bool xFerryPlanner::Step(size_t maxFiles, std::vector<std::unique_ptr<xFerryFTPJob>>& jobs)
{
    // The goal counts only jobs appended by this call. For example, 5 jobs already held and
    // maxFiles 3 give a goal of 8. Folders and skipped entries cost a pass but no job, so a call
    // may make many passes.
    const size_t goal = jobs.size() + maxFiles;
    while (jobs.size() < goal && !Done()) {
        if (m_stack.empty()) {
            // PlanPath runs only while the stack is empty, so m_root and m_droppedLength belong to
            // a single dropped folder at a time.
            PlanPath(m_paths[m_nextPath++], jobs);
            continue;
        }
        // A reference into m_stack, which EnterFolder's push_back may reallocate.
        Folder& folder = m_stack.back();
        if (folder.next == folder.names.size()) {
            m_stack.pop_back();
            continue;
        }
        // Copied, because folder can no longer be relied on after EnterFolder.
        const std::string name = folder.names[folder.next++];
        const std::string path = folder.path + "/" + name;
        // Everything is reached through the folder held open: a link put in a folder's
        // place since it was listed is never walked into.
        struct stat st;
        // An entry that can no longer be examined, for example one removed since the listing, is
        // skipped without a word.
        if (!folder.open.StatEntry(name, st))
            continue;
        if (S_ISDIR(st.st_mode)) {
            xFerryLocalFolder below;
            if (!below.OpenIn(folder.open, name))
                continue;
            // Each level adds its own name, so "Trip/" becomes "Trip/Day1/".
            const wxString relative = folder.relative + NameFromBytes(name) + "/";
            EnterFolder(std::move(below), path, relative); // folder is no longer valid from here
            continue;
        }
        if (S_ISLNK(st.st_mode)) {
            PlanLink(path, folder.relative, jobs);
            continue;
        }
        // Pipes, sockets and devices are no files to send.
        if (!S_ISREG(st.st_mode))
            continue;
        // The file's path as walked is read, and m_droppedLength marks how much of it is the
        // dropped folder.
        jobs.push_back(NewJob(m_share, true, folder.relative, wxFileName(NameFromBytes(path)), path,
                              m_droppedLength, static_cast<std::uint64_t>(st.st_size)));
    }
    return !Done();
}

void xFerryPlanner::PlanLink(const std::string& path, const wxString& relative,
                             std::vector<std::unique_ptr<xFerryFTPJob>>& jobs)
{
    // A link is taken for the file it names when that file lies inside the dropped tree:
    // a link out of it (to a key, to the system's files) was not what the user dropped.
    // It is resolved once; the job is the file found there, reached from the dropped folder
    // down like any other. Links to folders are not followed, so no walk can run in a circle.
    char* resolved = realpath(path.c_str(), nullptr);
    // A dangling link, or one that cannot be resolved, is skipped quietly.
    if (resolved == nullptr)
        return;
    const std::string target = resolved;
    free(resolved);
    // Only a link out to a regular file is logged; links out to folders or anything else are
    // skipped quietly.
    if (!IsInside(target, m_root)) {
        struct stat st;
        if (stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode))
            wxLogMessage("xFerry: %s leads outside the dropped folder: skipped.",
                         NameForDisplay(NameFromBytes(path)));
        return;
    }
    std::uint64_t size = 0;
    std::int64_t modTime = 0;
    // The target is a resolved path, so the resolved root's length applies to it, not the length
    // of the path as dropped.
    if (!xFerryLocalFile::Stat(target, m_root.size(), size, modTime))
        return;
    // The job keeps the link's name for its destination but reads the resolved target.
    jobs.push_back(NewJob(m_share, true, relative, wxFileName(NameFromBytes(path)), target,
                          m_root.size(), size));
}

void xFerryPlanner::EnterFolder(xFerryLocalFolder open, const std::string& path,
                                const wxString& relative)
{
    Folder folder;
    folder.open = std::move(open);
    folder.path = path;
    folder.relative = relative;
    folder.names = folder.open.List();
    m_stack.push_back(std::move(folder));
}

void xFerryPlanner::PlanPath(const wxString& path, std::vector<std::unique_ptr<xFerryFTPJob>>& jobs)
{
    if (!m_shareMode) {
        PlanAutomatic(path, jobs);
        return;
    }
    std::string native = NameToBytes(path);
    if (IsFolder(native)) {
        // Trailing slashes go, but a lone "/" stays. For example, "/data/Trip//" becomes
        // "/data/Trip", and m_droppedLength counts no slash.
        while (native.size() > 1 && native.back() == '/')
            native.pop_back();
        xFerryLocalFolder open;
        if (!open.Open(native))
            return;
        char* root = realpath(native.c_str(), nullptr);
        m_root = root != nullptr ? root : std::string();
        free(root);
        m_droppedLength = native.size();
        // The dropped folder's own name becomes the first relative level. For example,
        // "/data/Trip/" gives "Trip/".
        EnterFolder(std::move(open), native, TopFolder(path));
        return;
    }
    // Anything that is not a folder goes straight into the share, dated, with no relative folder.
    jobs.push_back(MakeJob(m_share, true, wxString(), wxFileName(path)));
}

void xFerryPlanner::PlanAutomatic(const wxString& path,
                                  std::vector<std::unique_ptr<xFerryFTPJob>>& jobs)
{
    const wxFileName file(path);
    switch (GetMediaType(file)) {
    case MEDIA_TORRENT:
        // Torrents and music are not dated; every other kind is.
        jobs.push_back(MakeJob("/admin/download/torrent", false, wxString(), file));
        break;
    case MEDIA_PHOTO:
        jobs.push_back(MakeJob(m_targets.photo, true, wxString(), file));
        break;
    case MEDIA_VIDEO:
        jobs.push_back(MakeJob(m_targets.video, true, wxString(), file));
        break;
    case MEDIA_MUSIC: {
        wxString performer, album;
        // Without a reader both tags stay empty, and the file lands directly in the music target.
        if (m_tags)
            m_tags(file.GetFullPath(), performer, album);
        wxString base = m_targets.music;
        // Performer first, then album. For example, "AC/DC" and "Live" give "/music/AC/DC/Live",
        // because a "/" inside a tag opens a level.
        for (const wxString& tag : {performer, album}) {
            const wxString folders = TagFolders(tag);
            if (!folders.empty())
                base += "/" + folders;
        }
        jobs.push_back(MakeJob(base, false, wxString(), file));
        break;
    }
    default:
        jobs.push_back(MakeJob("/public", true, wxString(), file));
        break;
    }
}

std::unique_ptr<xFerryFTPJob> xFerryPlanner::MakeJob(const wxString& base, bool dated,
                                                     const wxString& relative,
                                                     const wxFileName& file)
{
    // A link is planned as the file it names now, under the link's own name on the
    // device: the upload never follows a link, so one put in a file's place later is
    // refused instead of sending whatever it leads to.
    std::string local = NameToBytes(file.GetFullPath());
    struct stat st;
    // lstat rather than stat, so the link itself is seen. If realpath fails, local stays the
    // link's own path.
    if (lstat(local.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        if (char* target = realpath(local.c_str(), nullptr)) {
            local = target;
            free(target);
        }
    }
    std::uint64_t size = 0;
    std::int64_t modTime = 0;
    // A file that cannot be examined still gets a job, with size 0.
    if (!xFerryLocalFile::Stat(local, 0, size, modTime))
        size = 0;
    return NewJob(base, dated, relative, file, local, 0, size);
}

std::unique_ptr<xFerryFTPJob> xFerryPlanner::NewJob(const wxString& base, bool dated,
                                                    const wxString& relative,
                                                    const wxFileName& file,
                                                    const std::string& local, size_t rootLength,
                                                    std::uint64_t size)
{
    // Each job reads the clock anew, so a drop planned across midnight can put its jobs under two
    // dates.
    m_lastDate = Today();
    auto job = std::make_unique<xFerryFTPJob>();
    job->SetLocalPath(file.GetFullPath(), &m_folders);
    job->SetLogin(m_login);
    job->SetDestination(
        Destination(base, dated, m_lastDate.Format("%Y-%m-%d"), relative, file.GetFullName()),
        &m_folders);
    // The bytes are set only when they differ from those derived from the shown path, as for a
    // resolved link target.
    if (job->LocalBytes() != local)
        job->SetLocalBytes(local);
    job->SetRootLength(rootLength);
    job->m_total = size;
    job->m_transferred = 0;
    job->m_mediaType = GetMediaType(file);
    job->m_state = JOB_QUEUED;
    return job;
}

wxString xFerryPlanner::Destination(const wxString& base, bool dated, const wxString& date,
                                    const wxString& relative, const wxString& fullName)
{
    // For example, "/public", undated, "Trip/" and "a.jpg" give "/public/Trip/a.jpg". Dated, the
    // date folder comes between base and relative.
    wxString destination = base + "/";
    if (dated)
        destination += date + "/";
    return destination + relative + fullName;
}

xFerryPlanner::Targets xFerryPlanner::AutoTargets(const wxArrayString& shares)
{
    Targets targets;
    // A kind with no share containing its word falls back to "/public".
    targets.music = ContainsShare(shares, "music") ? "/music" : "/public";
    targets.photo = ContainsShare(shares, "photo") ? "/photo" : "/public";
    targets.video = ContainsShare(shares, "video") ? "/video" : "/public";
    return targets;
}

wxString xFerryPlanner::TagFolders(const wxString& tag)
{
    static const wxString unfit = "\\:*?\"<>|";
    wxString folders;
    // The escape character '\0' means every "/" splits, with no escaping.
    for (const wxString& part : wxSplit(tag, '/', '\0')) {
        wxString clean;
        for (wxUniChar ch : part) {
            // Control characters are dropped, not replaced.
            if (ch < 0x20 || ch == 0x7f)
                continue;
            clean += unfit.Find(ch) == wxNOT_FOUND ? ch : wxUniChar('_');
        }
        // Trimming comes after cleaning, so " .. " becomes ".." and is then dropped, just as an
        // empty part from "//" is.
        clean.Trim(true).Trim(false);
        if (clean.empty() || clean == "." || clean == "..")
            continue;
        if (!folders.empty())
            folders += "/";
        folders += clean;
    }
    return folders;
}

wxString xFerryPlanner::TopFolder(const wxString& droppedDir)
{
    wxString path = droppedDir;
    // A lone "/" is kept and has no name after it, which gives an empty relative folder.
    while (path.length() > 1 && path.Last() == '/')
        path.RemoveLast();
    const wxString name = path.AfterLast('/');
    return name.empty() ? wxString() : name + "/";
}
