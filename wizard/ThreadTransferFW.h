// The older install pages' transfer worker: a joinable thread that runs one upload job.
// The job touches no window, dialog or controller socket; it posts its results to the
// GUI thread, which joins the thread when the last of them arrives.
#pragma once

#include <functional>

#include <wx/thread.h>

class ThreadTransferFW : public wxThread
{
public:
    explicit ThreadTransferFW(std::function<void()> job);
    ~ThreadTransferFW() override;

protected:
    ExitCode Entry() override;

private:
    std::function<void()> m_job;
};
