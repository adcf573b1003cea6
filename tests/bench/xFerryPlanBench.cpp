// Drives the xFerry planner for scripts/bench-xferry: drops one folder on a job page
// with a real event loop and reports how long planning took, the longest time the
// loop could not run a 5 ms timer meanwhile, the memory it took, the time until the
// worker has sent every file and the loop's longest stall while it sent.
//   xferry_plan_bench PORT DROP_DIR TASK_FILE
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include <wx/app.h>
#include <wx/fileconf.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/timer.h>

#include "HPTAppBase.h"
#include "ProcessStatus.h"
#include "StoredPassword.h"
#include "xFerryJobQueueDlg.h"

namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

class PlanBench : public HPTAppBase
{
public:
    bool OnInit() override
    {
        if (argc != 4)
            return false;
        delete wxLog::SetActiveTarget(new wxLogStderr);
        wxLog::SetLogLevel(wxLOG_Warning);
        wxImage::AddHandler(new wxPNGHandler);
        m_drop = argv[2];
        m_config = new wxFileConfig(wxEmptyString, wxEmptyString, argv[3] + ".conf", wxEmptyString,
                                    wxCONFIG_USE_LOCAL_FILE);
        m_config->Write("/xFerry/Username", "hdk");
        m_config->Write("/xFerry/Password", EncodeStoredPassword("secret"));
        m_config->Write("/xFerry/IP", "127.0.0.1");
        m_config->Write("/xFerry/Port", wxAtoi(argv[1]));
        g_App = this;

        m_frame = new wxFrame(nullptr, wxID_ANY, "plan", wxPoint(0, 0), wxSize(749, 457));
        m_page = new xFerryJobQueueDlg(m_frame);
        m_page->UseTaskFile(argv[3]);
        m_frame->Show();

        m_timer.Bind(wxEVT_TIMER, &PlanBench::OnTick, this);
        m_timer.Start(5);
        CallAfter([this] {
            m_rssBefore = StatusKb("VmRSS:");
            m_start = Clock::now();
            m_lastTick = m_start;
            wxArrayString paths;
            paths.Add(m_drop);
            m_page->PlanJobs(true, "pub", paths);
        });
        return true;
    }

    int OnExit() override
    {
        delete m_config;
        m_config = nullptr;
        return 0;
    }

private:
    void OnTick(wxTimerEvent&)
    {
        const Clock::time_point now = Clock::now();
        if (m_start == Clock::time_point())
            return;
        // The event loop is watched while planning and while sending alike.
        const double stall = std::chrono::duration<double>(now - m_lastTick).count();
        m_lastTick = now;
        if (!m_planned) {
            m_longestStall = std::max(m_longestStall, stall);
            if (m_page->IsPlanning())
                return;
            m_planned = true;
            m_planSeconds = Since(m_start);
            m_planPeak = StatusKb("VmHWM:");
            m_jobs = m_page->GetUploader().GetList().Count();
            return;
        }
        m_longestSendStall = std::max(m_longestSendStall, stall);
        // The list is looked at ten times a second: a watcher must not compete for its lock.
        if (++m_ticks % 20 != 0)
            return;
        size_t done = 0, stopped = 0;
        m_page->GetUploader().GetList().VisitJobs([&](const xFerryFTPList::JobPtr& job) {
            done += job->m_state == JOB_DONE;
            stopped += job->m_state == JOB_STOPPED;
        });
        if (done + stopped < m_jobs)
            return;
        m_timer.Stop();
        std::printf(
            "jobs=%zu plan_seconds=%.3f longest_stall_ms=%.1f rss_before_kb=%ld peak_rss_kb=%ld "
            "send_seconds=%.3f send_longest_stall_ms=%.1f done=%zu stopped=%zu\n",
            m_jobs, m_planSeconds, m_longestStall * 1000, m_rssBefore, m_planPeak, Since(m_start),
            m_longestSendStall * 1000, done, stopped);
        std::fflush(stdout);
        m_frame->Destroy();
    }

    wxString m_drop;
    wxFrame* m_frame = nullptr;
    xFerryJobQueueDlg* m_page = nullptr;
    wxTimer m_timer;
    Clock::time_point m_start, m_lastTick;
    double m_longestStall = 0, m_longestSendStall = 0, m_planSeconds = 0;
    unsigned m_ticks = 0;
    long m_rssBefore = 0, m_planPeak = 0;
    bool m_planned = false;
    size_t m_jobs = 0;
};

} // namespace

wxIMPLEMENT_APP_NO_MAIN(PlanBench);

int main(int argc, char** argv)
{
    return wxEntry(argc, argv);
}
