// One file to a device by FTP on the worker's own sockets (never wx sockets off the GUI thread).
#include "DeviceFileUpload.h"

#include <cstdio>
#include <memory>
#include <sys/stat.h>

#include "StopSignal.h"
#include "xFerryFTPConnection.h"

namespace {

// The same name serves as both the user name and the password of the login.
const char* const TOOL_USER = "varuduv";

struct FileCloser
{
    // unique_ptr never calls its deleter on a null pointer, so a failed fopen never reaches
    // fclose.
    void operator()(FILE* file) const { std::fclose(file); }
};

} // namespace

DeviceFileUpload::DeviceFileUpload(const wxString& ip, const wxString& localPath,
                                   const wxString& folder, const wxString& remoteName)
    : m_ip(ip), m_localPath(localPath), m_folder(folder), m_remoteName(remoteName)
{}

int DeviceFileUpload::Run(const Progress& progress, const StopSignal* stop)
{
    // The local file first: a missing or unreadable one fails before the device is bothered.
    std::unique_ptr<FILE, FileCloser> local(std::fopen(m_localPath.utf8_str(), "rb"));
    struct stat info
    {};
    // fstat on the opened stream checks the very file that will be read; S_ISREG turns away
    // folders, FIFOs and devices.
    if (!local || fstat(fileno(local.get()), &info) != 0 || !S_ISREG(info.st_mode))
        return UPLOAD_LOCAL_FILE;
    const uint64_t total = static_cast<uint64_t>(info.st_size);

    // The stop signal's descriptor goes to the connection so a wait on the server can end early;
    // -1 when there is none.
    xFerryFTPConnection ftp(TIMEOUT_SECONDS, stop ? stop->Fd() : -1);
    if (!ftp.Connect(m_ip, FTP_PORT, TOOL_USER, TOOL_USER))
        return ftp.Cancelled() ? UPLOAD_STOPPED : UPLOAD_NO_CONNECTION;
    if (!ftp.SetBinary()) {
        ftp.Close();
        return UPLOAD_BROKEN;
    }
    if (!m_folder.empty())
        ftp.ChDir(m_folder);
    // A CR or LF in the name would end the FTP command line early and start another, so such names
    // are refused without being sent.
    if (m_remoteName.find_first_of("\r\n") != wxString::npos || !ftp.OpenUpload(m_remoteName)) {
        ftp.Close();
        return UPLOAD_REFUSED;
    }

    uint64_t sent = 0;
    if (progress)
        progress(sent, total);
    char chunk[CHUNK];
    for (;;) {
        if ((stop && stop->IsSet()) || ftp.Cancelled()) {
            ftp.FinishUpload(true);
            ftp.Close();
            return UPLOAD_STOPPED;
        }
        const size_t got = std::fread(chunk, 1, sizeof chunk, local.get());
        // A short write counts as broken; FinishUpload(true) abandons the transfer before closing.
        if (got > 0 && ftp.WriteData(chunk, got) != got) {
            ftp.FinishUpload(true);
            ftp.Close();
            return UPLOAD_BROKEN;
        }
        sent += got;
        if (got > 0 && progress)
            progress(sent, total);
        // A short read is either end of file or an error, and ferror tells them apart. A 2500-byte
        // file reads 1024, 1024, 452 and reports 0, 1024, 2048, 2500; a 2048-byte file ends on a
        // read of 0 with no extra report.
        if (got < sizeof chunk) {
            if (std::ferror(local.get())) {
                ftp.FinishUpload(true);
                ftp.Close();
                return UPLOAD_BROKEN;
            }
            break;
        }
    }
    // Only the server's "transfer complete" says that the whole file arrived.
    const bool confirmed = ftp.FinishUpload(false) == '2';
    ftp.Close();
    return confirmed ? UPLOAD_OK : UPLOAD_BROKEN;
}
