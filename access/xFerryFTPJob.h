// One upload job of the importer: a local file, where it goes, and how far it got.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <wx/filename.h>
#include <wx/string.h>

#include "MediaType.h"

class HDKGauge;
class wxStaticText;
class JobQueueButton;

enum JobState {
    JOB_CLEARED = 0,  // finished and acknowledged; stays in the list without a row
    JOB_DONE = 1,     // uploaded and confirmed by the server
    JOB_REQUEUED = 2, // waiting, taken before queued jobs
    JOB_TRANSFERRING = 3,
    JOB_STOPPED = 4, // failed or paused; a retry resumes it
    JOB_QUEUED = 5
};

// Why a job stopped, so its row can say what the user can do about it.
enum JobFault {
    FAULT_NONE = 0,
    FAULT_CONNECT,       // no connection or login (also: paused, transfer cut)
    FAULT_LOCAL_FILE,    // the local file is missing or unreadable
    FAULT_BAD_NAME,      // a name holds CR, LF or NUL and cannot be sent over FTP
    FAULT_REMOTE_FOLDER, // the destination folder cannot be reached or created
    FAULT_REFUSED,       // the server refused to store the file
    FAULT_TRANSFER,      // the transfer was cut or not confirmed with the full size
    FAULT_NO_ANSWER,     // the server stopped answering or stopped taking data
    FAULT_BAD_REPLY,     // the server sent what is no FTP reply (or too much of it)
    FAULT_BAD_PORT,      // the port is outside 1 to 65535
    FAULT_CHANGED,       // the local file changed while it was sent
};

// Stable identity of a job for as long as the program runs; 0 is no job.
using JobId = std::uint64_t;

class xFerryFTPJob
{
public:
    xFerryFTPJob();

    wxFileName m_localFile;
    wxString m_account;
    wxString m_password;    // in clear in memory only, never logged
    wxString m_destination; // remote path with the file name, parts separated by "/"
    wxString m_ip;
    int m_port;                  // 1 to 65535; anything else fails the job
    std::uint64_t m_transferred; // bytes the server holds of this file
    std::uint64_t m_total;       // size of the local file
    JobState m_state;
    MediaType m_mediaType;

    // The row's controls; created, used and destroyed on the GUI thread only.
    HDKGauge* m_gauge;
    wxStaticText* m_percentText;
    JobQueueButton* m_actionButton;
    JobQueueButton* m_stopButton;

    JobId m_id;
    JobFault m_fault;
    // Set once this program's STOR for this destination was accepted: only then may a
    // remote file of that name be continued. Remembers the local file as it was then,
    // so a file changed since is sent again from the start.
    bool m_started;
    std::uint64_t m_startedSize;
    std::int64_t m_startedTime;
    // Set with m_started when the destination already held a file: this job's bytes go
    // to a temporary name beside it, which replaces it only once complete.
    bool m_temporary;

    // The job's keys as the task file holds them, kept so that saving a long list
    // after every finished job costs a copy, not a reformatting; empty when stale.
    // Shared, never changed once made, so a save can take it under the list's lock and
    // put the file together after letting go.
    mutable std::shared_ptr<const std::string> m_taskText;
};

// True when the text holds CR, LF or NUL, which would end or split an FTP command.
bool HasCommandBreak(const wxString& text);
