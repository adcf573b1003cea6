// The xFerry job page: the upload jobs as rows with their progress and buttons, the
// cleanup button, the upload worker and the task file of unfinished jobs.
#pragma once

#include <atomic>
#include <memory>
#include <vector>

#include <wx/bitmap.h>
#include <wx/datetime.h>
#include <wx/panel.h>
#include <wx/string.h>

#include "xFerryFTPJob.h"
#include "xFerryUploader.h"

class wxBitmapButton;
class wxDC;
class ScrollJobQueue;
class xFerryTaskFile;

class xFerryJobQueueDlg : public wxPanel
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

    // Adds planned jobs: their rows appear, they are saved and the worker takes them.
    std::vector<JobId> AddJobs(std::vector<std::unique_ptr<xFerryFTPJob>> jobs);

    // The task file: read once at start-up; written on every change and at exit.
    void LoadTasks();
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

    xFerryUploader m_uploader;
    wxBitmap m_background;
    wxString m_title;
    wxBitmapButton* m_cleanupButton = nullptr;
    std::unique_ptr<xFerryTaskFile> m_taskFile;
    ScrollJobQueue* m_jobList = nullptr;
    wxDC* m_paintDC = nullptr;
    std::atomic<bool> m_refreshPending{false};

    wxDECLARE_EVENT_TABLE();
};
