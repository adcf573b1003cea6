// One upload job of the importer: a local file, where it goes, and how far it got.
// A long list holds many: the paths are kept as bytes with their folders shared, and
// the device's login is shared by its jobs.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <wx/string.h>

#include "MediaType.h"

class wxConfigBase;

enum JobState {
    JOB_CLEARED = 0,  // finished and acknowledged; stays in the list without a row
    JOB_DONE = 1,     // uploaded and confirmed by the server
    JOB_REQUEUED = 2, // waiting, taken before queued jobs
    JOB_TRANSFERRING = 3,
    JOB_STOPPED = 4, // failed or paused (FAULT_PAUSED); a retry resumes it
    JOB_QUEUED = 5
};

// Why a job stopped, so its row can say what the user can do about it.
enum JobFault {
    FAULT_NONE = 0,
    FAULT_CONNECT,          // no connection or login (also: transfer cut)
    FAULT_LOCAL_FILE,       // the local file is missing or unreadable
    FAULT_BAD_NAME,         // a name holds CR, LF or NUL and cannot be sent over FTP
    FAULT_REMOTE_FOLDER,    // the destination folder cannot be reached or created
    FAULT_REFUSED,          // the server refused to store the file
    FAULT_TRANSFER,         // the transfer was cut or not confirmed with the full size
    FAULT_NO_ANSWER,        // the server stopped answering or stopped taking data
    FAULT_BAD_REPLY,        // the server sent what is no FTP reply (or too much of it)
    FAULT_BAD_PORT,         // the port is outside 1 to 65535
    FAULT_CHANGED,          // the local file changed while it was sent
    FAULT_NOT_A_FILE,       // a link or anything else but a plain file stands at the path
    FAULT_TEMPORARY_FOLDER, // a folder has the name the file is sent under first
    FAULT_NOT_REPLACED,     // the new copy is whole, its rename is to be tried again
    FAULT_REPLACE_REFUSED,  // the device refused for good to replace its copy
    FAULT_PAUSED,           // the user paused it: nothing failed
};

// Stable identity of a job for as long as the program runs; 0 is no job.
using JobId = std::uint64_t;

// Where a device's jobs go and as whom: shared by the jobs of one drop or device.
struct xFerryLogin
{
    wxString ip;
    int port = 21; // 1 to 65535; anything else fails the job
    wxString account;
    wxString password; // in clear in memory only, never logged

    bool operator==(const xFerryLogin& other) const
    {
        return port == other.port && ip == other.ip && account == other.account &&
               password == other.password;
    }
};

// The unfinished copy a removed job left on its device (the temporary file beside its
// destination), until it is deleted there.
struct xFerryLeftover
{
    std::shared_ptr<const xFerryLogin> login;
    wxString destination; // the removed job's destination
    // The job's rename of its whole copy went out but its answer never came (a stop or a
    // lost connection cut the wait), so the copy may be in the destination's place: as
    // long as the job's file, size. Known only until HDK ends.
    bool renameCut = false;
    std::uint64_t size = 0;
};

// The folders of the last job made, so the next job of the same folders shares them.
struct xFerryJobFolders
{
    std::shared_ptr<const std::string> local, remote;
};

class xFerryFTPJob
{
public:
    xFerryFTPJob();

    // The local file, as the bytes of its path (as text: bytes that are not UTF-8 are
    // kept as stand-ins, see FileNameBytes.h). folders, when given, lends the folder of
    // the previous job and keeps this one's for the next.
    void SetLocalBytes(const std::string& path, xFerryJobFolders* folders = nullptr);
    void SetLocalPath(const wxString& path, xFerryJobFolders* folders = nullptr);
    std::string LocalBytes() const;
    wxString LocalPath() const;
    wxString LocalName() const; // the last part of the path
    bool HasLocalFile() const { return m_localFolder || !m_localName.empty(); }
    // The dropped folder the file was found in, as the length of the local path's head
    // that names it: the upload reaches the file from there down, one folder at a time.
    // 0 for none (a file dropped by itself). False, and none, when the path does not go
    // on below such a head. A new local path has none.
    bool SetRootLength(size_t length);
    size_t RootLength() const { return m_rootLength; }

    // The remote path with the file name, parts separated by "/".
    void SetDestination(const wxString& destination, xFerryJobFolders* folders = nullptr);
    std::string DestinationBytes() const;
    wxString Destination() const;

    void SetLogin(const xFerryLogin& login);
    void SetLogin(std::shared_ptr<const xFerryLogin> login);
    const xFerryLogin& Login() const { return *m_login; }
    const std::shared_ptr<const xFerryLogin>& SharedLogin() const { return m_login; }

    std::uint64_t m_transferred; // bytes the server holds of this file
    std::uint64_t m_total;       // size of the local file
    JobId m_id;
    JobState m_state;
    JobFault m_fault;
    MediaType m_mediaType;
    // Set once this program's STOR for this destination was accepted: only then may a
    // remote file of that name be continued. Remembers the local file as it was then,
    // so a file changed since is sent again from the start.
    bool m_started;
    std::uint64_t m_startedSize;
    std::int64_t m_startedTime;
    // Set with m_started when the destination already held a file: this job's bytes go
    // to a temporary name beside it, which replaces it only once complete.
    bool m_temporary;
    // The rename of the whole temporary file went out and its answer never came (cleared
    // when a transfer begins again): the file may have taken the destination's place.
    bool m_renameCut;

private:
    // Each folder ends with its "/"; null for a path without one. The remote name is
    // the local one unless m_ownRemoteName.
    std::shared_ptr<const std::string> m_localFolder, m_remoteFolder;
    std::string m_localName, m_remoteName;
    bool m_ownRemoteName;
    std::uint32_t m_rootLength;
    std::shared_ptr<const xFerryLogin> m_login;
};

// True when the text holds CR, LF or NUL, which would end or split an FTP command.
bool HasCommandBreak(const wxString& text);

// The importer's FTP port as HDK.conf gives it under "/xFerry/Port": FTP's own (21)
// when the key is missing or holds anything but a port from 1 to 65535.
int ReadImporterPort(const wxConfigBase& config);
