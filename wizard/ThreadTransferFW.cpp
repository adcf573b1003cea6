// Transfer worker of the older install pages.
#include "ThreadTransferFW.h"

#include <utility>

ThreadTransferFW::ThreadTransferFW(std::function<void()> job)
    : wxThread(wxTHREAD_JOINABLE), m_job(std::move(job))
{}

ThreadTransferFW::~ThreadTransferFW() = default;

wxThread::ExitCode ThreadTransferFW::Entry()
{
    if (m_job)
        m_job();
    return 0;
}
