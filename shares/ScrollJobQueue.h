// The scrolled list of the job page: one row per job with its kind picture, name or
// failure text, progress bar, percentage and buttons. Controls exist only for the
// rows in view and are handed from job to job as the list scrolls, so a long queue
// costs no window resources.
#pragma once

#include <memory>
#include <vector>

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/scrolwin.h>

#include "xFerryFTPList.h"

class HDKGauge;
class wxStaticText;
class JobQueueButton;
class xFerryUploader;

class ScrollJobQueue : public wxScrolledWindow
{
public:
    static constexpr int ROW_WIDTH = 695;
    static const int ROW_HEIGHT = 56;
    static const int SCROLL_UNIT = 8;

    // Shows the jobs of the uploader's list; its buttons act through the uploader.
    ScrollJobQueue(wxWindow* parent, xFerryUploader& uploader);

    // Appends jobs to the list (saved at once) and shows their rows; refused as the list's
    // AppendAll has it.
    std::vector<JobId> AddJobRows(std::vector<std::unique_ptr<xFerryFTPJob>> jobs,
                                  xFerryFTPList::Refused* refused = nullptr);

    // Takes the jobs' states and progress into the rows in view; the rows themselves are
    // gathered again only when jobs joined or left them.
    void UpdateRows();
    // Places the row controls for the current scroll position.
    void LayoutRows();
    void UpdateScrollbars();
    // Removes every done or cleared job.
    void CleanupFinished();

    void OnDraw(wxDC& dc) override;
    void OnActionButton(wxCommandEvent& event);
    void OnStopButton(wxCommandEvent& event);

    // The controls of the row that shows a job now (tests and the page); null when the
    // job is not in view.
    JobQueueButton* GetActionButton(JobId id) const;
    JobQueueButton* GetStopButton(JobId id) const;
    HDKGauge* GetGauge(JobId id) const;
    wxStaticText* GetPercentText(JobId id) const;
    // The visible row of a job (cleared jobs have none), -1 when it has none.
    int GetRowOf(JobId id) const;

    // The row text of a job: its name (cut at 50 characters) or why it failed. A paused
    // job shows its name, as a waiting one does.
    static wxString RowText(const xFerryFTPJob& job);

    void ScrollWindow(int dx, int dy, const wxRect* rect = nullptr) override;

private:
    struct RowControls
    {
        HDKGauge* gauge = nullptr;
        wxStaticText* percent = nullptr;
        JobQueueButton* action = nullptr;
        JobQueueButton* stop = nullptr;
        JobId job = 0;
    };

    // True when the job's row says it failed: its text in red and the error picture.
    static bool ShowsFailure(const xFerryFTPJob& job);
    const wxBitmap& KindPicture(MediaType type, bool error) const;
    int FirstRowInView() const;
    int RowY(int row) const;
    void BindRow(RowControls& row, int visibleRow);

    xFerryUploader& m_uploader;
    xFerryFTPList& m_list;
    wxColour m_listColour, m_alternateColour, m_failedColour, m_doneColour, m_transferColour;
    wxBitmap m_kind[6], m_kindError[6];
    wxBitmap m_pause, m_pauseHover, m_retry, m_retryHover, m_stop, m_stopHover;

    std::vector<xFerryFTPList::JobPtr> m_visible;       // jobs with a row, in list order
    std::uint64_t m_visibleVersion = ~std::uint64_t(0); // the list's rows version of m_visible
    std::vector<RowControls> m_rows;                    // controls of the rows in view
};
