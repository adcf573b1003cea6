// The upload worker's loop.
#include "xFerryFTPThread.h"

#include <clocale>
#include <locale.h>

#include "xFerryUploader.h"

xFerryFTPThread::xFerryFTPThread(xFerryUploader* uploader)
    : wxThread(wxTHREAD_JOINABLE), m_uploader(uploader)
{}

xFerryFTPThread::~xFerryFTPThread()
{
    m_uploader->OnWorkerGone();
}

wxThread::ExitCode xFerryFTPThread::Entry()
{
    // The FTP client turns commands into bytes with the C library's conversion; this
    // thread's own UTF-8 locale makes non-ASCII names go out as UTF-8 whatever the
    // program's locale is.
    locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    if (utf8)
        uselocale(utf8);

    while (!TestDestroy() && !m_uploader->StopRequested()) {
        const JobId id = m_uploader->GetNextJob();
        if (id != 0) {
            m_uploader->UploadJob(id);
            continue;
        }
        m_uploader->RemoveLeftovers();
        m_uploader->WaitForWork();
    }

    if (utf8) {
        uselocale(LC_GLOBAL_LOCALE);
        freelocale(utf8);
    }
    return static_cast<ExitCode>(0);
}
