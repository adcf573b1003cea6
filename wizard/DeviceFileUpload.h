// Sends one local file to a device's FTP server, for the older install pages' worker
// threads: plain sockets, every write and the server's final answer checked.
#pragma once

#include <cstdint>
#include <functional>

#include <wx/string.h>

class StopSignal;

class DeviceFileUpload
{
public:
    enum Result {
        UPLOAD_OK = 0,
        UPLOAD_LOCAL_FILE = 1,    // the local file is missing or cannot be read
        UPLOAD_NO_CONNECTION = 2, // no connection or the login was refused
        UPLOAD_REFUSED = 3,       // the server refused the remote file
        UPLOAD_BROKEN = 4,        // a write failed or the server did not confirm the transfer
        UPLOAD_STOPPED = 5        // stopped by the caller
    };
    // Bytes sent so far and the file's size, after every chunk (and once before the first).
    using Progress = std::function<void(uint64_t sent, uint64_t total)>;

    // folder: the remote folder to change to first (its answer is not checked), or empty.
    DeviceFileUpload(const wxString& ip, const wxString& localPath, const wxString& folder,
                     const wxString& remoteName);

    // Runs the whole transfer; stop, when given, ends it at once: between chunks, and in
    // every wait on the server.
    int Run(const Progress& progress = Progress(), const StopSignal* stop = nullptr);

    static const int FTP_PORT = 21;
    static const int CHUNK = 1024;
    static const int TIMEOUT_SECONDS = 30;

private:
    wxString m_ip;
    wxString m_localPath;
    wxString m_folder;
    wxString m_remoteName;
};
