// The xFerry job page: the upload jobs as rows with their progress and buttons, the
// cleanup button, the upload worker and the task file of unfinished jobs.
#pragma once

#include <atomic>
#include <deque>
#include <memory>
#include <thread>
#include <vector>

#include <wx/bitmap.h>
#include <wx/datetime.h>
#include <wx/panel.h>
#include <wx/string.h>
#include <wx/timer.h>

#include "KeyboardPage.h"
#include "xFerryFTPJob.h"
#include "xFerryFTPList.h"
#include "xFerryPlanner.h"
#include "xFerryUploader.h"

class wxBitmapButton;
class wxDC;
class ScrollJobQueue;
class xFerryTaskFile;

class xFerryJobQueueDlg : public wxPanel, public KeyboardPage
{
public:
    explicit xFerryJobQueueDlg(wxWindow* parent);
    ~xFerryJobQueueDlg() override;

    // The upload side (the worker runs in the uploader).
    JobId GetNextJob() { return m_uploader.GetNextJob(); }
    void StartThread() { m_uploader.StartThread(); }
    void StopThread() { m_uploader.StopThread(); }
    void DeleteConnection() { m_uploader.DeleteConnection(); }
    xFerryUploader& GetUploader() { return m_uploader; }

    // For the drop window: bytes written since the last call, and whether the worker
    // found nothing to do.
    std::uint64_t TakeByteCount() { return m_uploader.TakeByteCount(); }
    bool IsIdle() const { return m_uploader.IsIdle(); }

    // Adds planned jobs: their rows appear, they are saved and the worker takes them (a
    // worker that cannot be started logs startFailure). refused as the list's AppendAll
    // has it.
    std::vector<JobId> AddJobs(std::vector<std::unique_ptr<xFerryFTPJob>> jobs,
                               const char* startFailure = "Can't create/run xFerryFTPThread!",
                               xFerryFTPList::Refused* refused = nullptr);

    // Plans a drop: in share mode everything goes to share, dated, folders with their
    // structure; otherwise each file goes where its kind says. Large drops are planned
    // in short steps between which the event loop runs; their jobs appear step by step,
    // once the saved jobs are read. A drop that would pass the list's bound stops there,
    // with a message; a file the list could not keep is left out alone, with another.
    void PlanJobs(bool shareMode, const wxString& share, const wxArrayString& paths);
    // Creates one job for a file: base "/" [date "/"] relative name.
    JobId AddJob(const wxString& base, bool dated, const wxString& relative,
                 const wxFileName& file);
    // True while a drop is still being planned.
    bool IsPlanning() const { return !m_planners.empty(); }
    // The date source of new jobs and the music-tag library (tests).
    void SetClock(xFerryPlanner::Clock clock) { m_clock = std::move(clock); }
    void SetMediaInfoLibrary(const wxString& library) { m_mediaInfoLibrary = library; }

    // The task file: read once at start-up, on a thread of its own so that a long
    // list does not hold up the first paint (its jobs appear once read); written after
    // changes (a whole rewrite at most about once a second) and at exit when it does
    // not hold the jobs as they are, but never before the saved jobs are in.
    void LoadTasks();
    // True while the task file is being read.
    bool IsLoadingTasks() const { return m_loader.joinable(); }
    void SaveTasks();
    // Uses another task file than the one in the data folder (tests).
    void UseTaskFile(const wxString& path);

    void OnPaint(wxPaintEvent& event);
    void DrawTitle(wxString title);
    void OnCleanup(wxCommandEvent& event);

    ScrollJobQueue* GetJobListView() const { return m_jobList; }

    // Date of the last job created by the planner; invalid until then.
    wxDateTime m_today;

private:
    void OnJobsChanged();
    // Says, once a run, that the task file cannot be written.
    void OnSaveFailed(const wxString& reason);
    void TakeLoadedTasks(bool exiting = false);
    xFerryPlanner::Settings ImporterSettings() const;
    void ContinuePlanning();
    void FinishPlanning();
    static void LogJobs(const std::vector<std::unique_ptr<xFerryFTPJob>>& jobs);
    // Logs the jobs the list did not take: each one it could not keep, and the first of
    // those the full list cut off.
    static void LogRefused(const xFerryFTPList::Refused& refused);
    std::vector<JobId> AddPlannedJobs(std::vector<std::unique_ptr<xFerryFTPJob>> jobs,
                                      xFerryFTPList::Refused* refused);

    xFerryUploader m_uploader;
    wxBitmap m_background;
    wxString m_title;
    wxBitmapButton* m_cleanupButton = nullptr;
    std::unique_ptr<xFerryTaskFile> m_taskFile;
    std::thread m_loader;
    std::atomic<bool> m_stopLoading{false};
    std::vector<std::unique_ptr<xFerryFTPJob>> m_loaded; // handed over by the loader once it ends
    ScrollJobQueue* m_jobList = nullptr;
    wxDC* m_paintDC = nullptr;
    std::atomic<bool> m_refreshPending{false};
    std::atomic<bool> m_saveFailureSaid{false};
    std::deque<std::unique_ptr<xFerryPlanner>> m_planners; // drops being planned, in order
    wxTimer m_planTimer;                                   // the next planning step
    wxTimer m_rowsTimer;                                   // the rows' next update
    wxLongLong m_rowsUpdated = 0;                          // when the rows last took changes
    xFerryPlanner::Clock m_clock;
    wxString m_mediaInfoLibrary;

    wxDECLARE_EVENT_TABLE();
};
