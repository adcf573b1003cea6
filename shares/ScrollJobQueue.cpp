// The job page's list of rows.
#include "ScrollJobQueue.h"

#include <wx/dc.h>
#include "HDKGauge.h"
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/stattext.h>

#include "FileNameBytes.h"
#include "JobQueueButton.h"
#include "PageFont.h"
#include "Pictures.h"
#include "ScrollBars.h"
#include "TextWrap.h"
#include "xFerryUploader.h"

namespace {

// With ROW_HEIGHT 56, ROWS_IN_VIEW comes to 346 / 56 + 2 = 8. That many sets of row controls are
// made, whatever the queue's length.
const int LIST_HEIGHT = 346;
// Rows that can be in view at once: the whole ones and a part at each end.
const int ROWS_IN_VIEW = LIST_HEIGHT / ScrollJobQueue::ROW_HEIGHT + 2;

// Columns of a row: texts and bar from the left, percentages right-aligned beside the bar.
const int TEXT_X = 81;
// The bar spans x 81 to 81 + 417 = 498. The percentage column starts just after it at PERCENT_X,
// and its text is right-aligned within PERCENT_WIDTH.
const int GAUGE_WIDTH = 417;
const int PERCENT_X = 503;
const int PERCENT_WIDTH = 40;
// A failure text may reach the buttons; a name ends with the bar, before the percentages.
const int NAME_WIDTH = GAUGE_WIDTH;
// This is 509 pixels, so a failure text may run wider than a name, which stops at the bar's 417.
const int FAILURE_WIDTH = 590 - TEXT_X;

// The constructor and KindPicture index by the MediaType value, so a name's position here is the
// value whose pictures it names. Each name selects i_<name>.png and i_<name>_error.png.
const char* const KIND_NAMES[6] = {"folder", "torrent", "photo", "music", "video", "other"};

// The percentage is rounded to a whole number in a three-wide field so the labels line up. For
// example, 1 of 3 gives " 33%" and 2 of 3 gives " 67%", while the bar in BindRow truncates the
// same 2 of 3 to 66.
wxString PercentText(std::uint64_t transferred, std::uint64_t total)
{
    // A zero total gives 0% instead of a division by zero. The two leading spaces keep the width
    // of the formatted case.
    if (total == 0)
        return "  0%";
    return wxString::Format("%3.0f%%",
                            static_cast<double>(transferred) / static_cast<double>(total) * 100.0);
}

} // namespace

// The pictures are loaded once here and shared by every row's buttons. The row controls are made
// once, hidden, and BindRow later places, fills and shows them.
ScrollJobQueue::ScrollJobQueue(wxWindow* parent, xFerryUploader& uploader)
    : wxScrolledWindow(parent, 8964, wxPoint(28, 49), wxSize(706, LIST_HEIGHT),
                       wxVSCROLL | wxALWAYS_SHOW_SB),
      m_uploader(uploader), m_list(uploader.GetList()), m_listColour(199, 204, 207),
      m_alternateColour(212, 223, 227), m_failedColour(*wxRED), m_doneColour(121, 121, 121),
      m_transferColour(*wxBLUE)
{
    SetBackgroundColour(m_listColour);
    SetFont(PageFont(9));
    KeepScrollBarsShown(this);
    for (int k = 0; k < 6; ++k) {
        m_kind[k] = LoadPicture(wxString::Format("resource/i_%s.png", KIND_NAMES[k]));
        m_kindError[k] = LoadPicture(wxString::Format("resource/i_%s_error.png", KIND_NAMES[k]));
    }
    m_pause = LoadPicture("resource/btn_pause.png");
    m_pauseHover = LoadPicture("resource/btn_pause_on.png");
    m_retry = LoadPicture("resource/btn_retry.png");
    m_retryHover = LoadPicture("resource/btn_retry_on.png");
    m_stop = LoadPicture("resource/btn_stop.png");
    m_stopHover = LoadPicture("resource/btn_stop_on.png");

    // This fixed pool is the only place m_rows is sized. Each set is handed from job to job by
    // LayoutRows.
    m_rows.resize(ROWS_IN_VIEW);
    for (RowControls& row : m_rows) {
        row.gauge = new HDKGauge(this, wxID_ANY, 100, wxDefaultPosition, wxSize(GAUGE_WIDTH, 15));
        row.percent =
            new wxStaticText(this, wxID_ANY, "  0%", wxDefaultPosition, wxSize(PERCENT_WIDTH, -1),
                             wxALIGN_RIGHT | wxST_NO_AUTORESIZE);
        row.action = new JobQueueButton(this, m_pause, m_pauseHover);
        row.stop = new JobQueueButton(this, m_stop, m_stopHover);
        // All rows share these two handlers. A handler learns which job was clicked from the
        // button's job id, not from the row the button sits in.
        row.action->Bind(wxEVT_BUTTON, &ScrollJobQueue::OnActionButton, this);
        row.stop->Bind(wxEVT_BUTTON, &ScrollJobQueue::OnStopButton, this);
        // A row stays hidden until BindRow gives it a job inside the list.
        row.gauge->Hide();
        row.percent->Hide();
        row.action->Hide();
        row.stop->Hide();
    }
    // Each row is 56 / 8 = 7 scroll units high, which FirstRowInView and UpdateScrollbars both
    // rely on.
    SetScrollRate(0, SCROLL_UNIT);
    // This also runs LayoutRows, so the first rows are bound before the window is shown.
    UpdateScrollbars();
}

std::vector<JobId> ScrollJobQueue::AddJobRows(std::vector<std::unique_ptr<xFerryFTPJob>> jobs,
                                              xFerryFTPList::Refused* refused)
{
    // After appending, the rows are gathered again so the new jobs have rows before the scroll
    // range grows to include them.
    std::vector<JobId> ids = m_list.AppendAll(std::move(jobs), true, refused);
    UpdateRows();
    UpdateScrollbars();
    return ids;
}

const wxBitmap& ScrollJobQueue::KindPicture(MediaType type, bool error) const
{
    // A type outside MEDIA_FOLDER to MEDIA_VIDEO falls back to MEDIA_OTHER's pictures, so the
    // index stays within the six-entry arrays.
    const int k =
        type >= MEDIA_FOLDER && type <= MEDIA_VIDEO ? static_cast<int>(type) : MEDIA_OTHER;
    return error ? m_kindError[k] : m_kind[k];
}

int ScrollJobQueue::FirstRowInView() const
{
    int x = 0, y = 0;
    GetViewStart(&x, &y);
    // The view start is counted in scroll units. For example, y = 14 is 112 pixels, and 112 / 56
    // gives row 2, the first row at least partly shown.
    return y * SCROLL_UNIT / ROW_HEIGHT;
}

int ScrollJobQueue::RowY(int row) const
{
    int x = 0, y = 0;
    GetViewStart(&x, &y);
    // This gives the row's top in client coordinates, where child controls are placed. For
    // example, row 3 at view start 14 is at 168 - 112 = 56.
    return ROW_HEIGHT * row - SCROLL_UNIT * y;
}

bool ScrollJobQueue::ShowsFailure(const xFerryFTPJob& job)
{
    // A paused job is also JOB_STOPPED but with FAULT_PAUSED, so it is not shown as failed.
    return job.m_state == JOB_STOPPED && job.m_fault != FAULT_PAUSED;
}

wxString ScrollJobQueue::RowText(const xFerryFTPJob& job)
{
    if (ShowsFailure(job)) {
        switch (job.m_fault) {
        case FAULT_LOCAL_FILE:
            return _("The file cannot be read. It may have been moved or deleted.");
        case FAULT_BAD_NAME:
            return _("The file or folder name holds a line break and cannot be sent.");
        case FAULT_NO_ANSWER:
            return _("The device stopped answering. Retry to continue the upload.");
        case FAULT_BAD_REPLY:
            return _("The device's FTP server sent a reply that cannot be understood.");
        case FAULT_BAD_PORT:
            return _("The device's FTP port is not valid. Discover and login xFerry again.");
        case FAULT_CHANGED:
            return _("The file changed while it was sent. Retry to send it again.");
        case FAULT_NOT_A_FILE:
            return _("A link or something else that is not a file took this file's place: it "
                     "is not sent.");
        case FAULT_TEMPORARY_FOLDER:
            // The name quoted is the temporary name derived from the last part of the destination
            // path.
            return wxString::Format(
                _("Remove the folder \"%s\" on the device, then retry: the upload needs that "
                  "name."),
                NameForDisplay(xFerryUploader::TemporaryName(job.Destination().AfterLast('/'))));
        case FAULT_NOT_REPLACED:
            return _("The new copy is on the device but has not replaced the old one. Retry to "
                     "finish.");
        case FAULT_REPLACE_REFUSED:
            return _("The device refused to replace its copy of this file; its copy is "
                     "unchanged.");
        // This covers every other fault of a stopped job.
        default:
            return "Failed to login or connect. You may need to discover and login xFerry again.";
        }
    }
    // The name is first cut to 50 characters here; OnDraw then fits it to the pixel width.
    return CutToLength(NameForDisplay(job.LocalName()), 50);
}

void ScrollJobQueue::UpdateRows()
{
    const std::uint64_t version = m_list.RowsVersion();
    // Walking the whole list is needed only when its rows version changed. m_visibleVersion starts
    // at all ones, so the first call always gathers.
    if (version != m_visibleVersion) {
        m_visibleVersion = version;
        m_visible.clear();
        m_list.VisitJobs([this](const xFerryFTPList::JobPtr& job) {
            // Cleared jobs get no row, which is why GetRowOf gives -1 for them.
            if (job->m_state != JOB_CLEARED)
                m_visible.push_back(job);
        });
    }
    // Rebinding happens on every call, even without regathering, so the states and progress of the
    // jobs in view are always taken in.
    LayoutRows();
    Refresh();
}

void ScrollJobQueue::BindRow(RowControls& row, int visibleRow)
{
    // A control set past the end of the list gets job 0 and is hidden. The Get*Button lookups skip
    // id 0, so they never return it, and its buttons name no job.
    if (visibleRow < 0 || visibleRow >= static_cast<int>(m_visible.size())) {
        row.job = 0;
        row.action->SetJobId(0);
        row.stop->SetJobId(0);
        row.gauge->Hide();
        row.percent->Hide();
        row.action->Hide();
        row.stop->Hide();
        return;
    }
    const xFerryFTPList::JobPtr& job = m_visible[visibleRow];
    JobState state = JOB_QUEUED;
    std::uint64_t transferred = 0, total = 0;
    // The fields are copied out inside m_list.Modify, as OnDraw reads them, so the controls are
    // set outside that call.
    m_list.Modify(job, [&](xFerryFTPJob& j) {
        state = j.m_state;
        transferred = j.m_transferred;
        total = j.m_total;
    });
    row.job = job->m_id;
    const int y = RowY(visibleRow);
    // Even rows take the stripe colour, as OnDraw paints them, so each control's background
    // matches the band behind it.
    const wxColour& colour = visibleRow % 2 == 0 ? m_alternateColour : m_listColour;

    row.gauge->SetPosition(wxPoint(TEXT_X, y + 25));
    // A done job shows a full bar, disabled, whatever its byte counts say.
    if (state == JOB_DONE) {
        row.gauge->SetValue(100);
        row.gauge->Disable();
        row.percent->SetLabel("100%");
    } else {
        const int value =
            total ? static_cast<int>(static_cast<double>(transferred) / total * 100.0) : 0;
        row.gauge->SetValue(std::max(0, std::min(100, value)));
        row.gauge->Enable();
        row.percent->SetLabel(PercentText(transferred, total));
    }
    row.percent->SetPosition(wxPoint(PERCENT_X, y + 25));
    row.percent->SetBackgroundColour(colour);
    row.gauge->Show();
    row.percent->Show();

    row.action->SetJobId(row.job);
    row.action->SetBackgroundColour(colour);
    row.action->SetPosition(wxPoint(594, y + 17));
    // A transferring job offers pause, and a stopped or waiting job offers retry. Done, cleared
    // and requeued jobs get no action button.
    if (state == JOB_TRANSFERRING) {
        row.action->SetPictures(m_pause, m_pauseHover);
        row.action->Show();
    } else if (state == JOB_STOPPED || state == JOB_QUEUED) {
        row.action->SetPictures(m_retry, m_retryHover);
        row.action->Show();
    } else {
        row.action->Hide();
    }
    row.stop->SetJobId(row.job);
    row.stop->SetBackgroundColour(colour);
    row.stop->SetPosition(wxPoint(636, y + 17));
    // The stop button is shown for every bound row, whatever the job's state.
    row.stop->Show();
}

void ScrollJobQueue::LayoutRows()
{
    const int first = FirstRowInView();
    // Control set k always shows list row first + k, so the whole pool shifts together as the view
    // scrolls.
    for (size_t k = 0; k < m_rows.size(); ++k)
        BindRow(m_rows[k], first + static_cast<int>(k));
}

void ScrollJobQueue::UpdateScrollbars()
{
    int x = 0, y = 0;
    GetViewStart(&x, &y);
    // Each job counts 56 / 8 = 7 units, so 10 jobs give 70 units, which is 560 pixels of scroll
    // range.
    const int units = ROW_HEIGHT * static_cast<int>(m_list.Count()) / SCROLL_UNIT;
    // The current position y is passed back, so growing or shrinking the list does not jump the
    // view to the top.
    SetScrollbars(0, SCROLL_UNIT, 0, units, 0, y);
    LayoutRows();
}

void ScrollJobQueue::ScrollWindow(int dx, int dy, const wxRect* rect)
{
    // LayoutRows is deferred with CallAfter so the controls are rebound against the new view start
    // rather than the old one.
    wxScrolledWindow::ScrollWindow(dx, dy, rect);
    // The scroll position is taken over only after this call returns.
    CallAfter(&ScrollJobQueue::LayoutRows);
}

void ScrollJobQueue::CleanupFinished()
{
    // After finished jobs are removed, the rows are gathered again and the scroll range shrinks to
    // the remaining count.
    m_list.RemoveFinished();
    UpdateRows();
    UpdateScrollbars();
}

void ScrollJobQueue::OnDraw(wxDC& dc)
{
    const int first = FirstRowInView();
    // Only rows that can be in view are drawn, and never past the end of m_visible.
    const int last = std::min<int>(first + ROWS_IN_VIEW, static_cast<int>(m_visible.size()));
    dc.SetFont(GetFont());
    // Rows span the list's whole width, up to the scroll bar.
    const int width = std::max(ROW_WIDTH, GetClientSize().x);
    for (int r = first; r < last; ++r) {
        // The y here is not shifted by the view start, unlike RowY: the window prepares the DC for
        // scrolling before OnDraw, so it draws in whole-list coordinates.
        const int y = ROW_HEIGHT * r;
        // Odd rows are left in the window's background colour, m_listColour, which produces the
        // stripes.
        if (r % 2 == 0) {
            dc.SetPen(wxPen(m_alternateColour));
            dc.SetBrush(wxBrush(m_alternateColour));
            dc.DrawRectangle(0, y, width, ROW_HEIGHT);
        }
        JobState state = JOB_QUEUED;
        MediaType type = MEDIA_OTHER;
        bool failed = false;
        wxString text;
        m_list.Modify(m_visible[r], [&](xFerryFTPJob& j) {
            state = j.m_state;
            type = j.m_mediaType;
            failed = ShowsFailure(j);
            text = RowText(j);
        });
        // A failed job gets its kind's error picture. A picture that failed to load is skipped
        // rather than drawn.
        const wxBitmap& picture = KindPicture(type, failed);
        if (picture.IsOk())
            dc.DrawBitmap(picture, 14, y + 6, true);
        // A paused job looks as a waiting one does.
        if (failed)
            dc.SetTextForeground(m_failedColour);
        else if (state == JOB_DONE)
            dc.SetTextForeground(m_doneColour);
        else if (state == JOB_TRANSFERRING)
            dc.SetTextForeground(m_transferColour);
        else
            dc.SetTextForeground(*wxBLACK);
        // The text is fitted to the pixel width after RowText has already cut names at 50
        // characters.
        dc.DrawText(FitToWidth(dc, text, failed ? FAILURE_WIDTH : NAME_WIDTH), TEXT_X, y + 8);
    }
}

void ScrollJobQueue::OnActionButton(wxCommandEvent& event)
{
    // A click from anything but a row button is ignored.
    auto* button = dynamic_cast<JobQueueButton*>(event.GetEventObject());
    if (!button)
        return;
    const JobId id = button->GetJobId();
    // The button stays disabled until the rows are rebound below.
    button->Disable();
    // The action follows the job's state in the list at click time, not the picture the button
    // shows, so a job that changed since the last layout gets the action for its current state.
    const int state = m_list.GetState(id);
    switch (state) {
    case JOB_TRANSFERRING:
        m_uploader.PauseJob(id);
        break;
    case JOB_STOPPED:
    case JOB_QUEUED:
        m_uploader.RetryJob(id);
        break;
    // A done row shows no action button in BindRow, but a done job reaching here is cleared.
    case JOB_DONE:
        m_uploader.ClearJob(id);
        break;
    case JOB_CLEARED:
    case JOB_REQUEUED:
    case -1: // removed meanwhile
        break;
    default:
        wxLogMessage("Item %d is in impossible status.", static_cast<int>(id));
    }
    // Rows are rebound so the button's picture and the bar follow the new state.
    UpdateRows();
    button->Enable();
}

void ScrollJobQueue::OnStopButton(wxCommandEvent& event)
{
    auto* button = dynamic_cast<JobQueueButton*>(event.GetEventObject());
    if (!button)
        return;
    button->Disable();
    // The row controls are kept for the rows in view, so the clicked button lives on.
    m_uploader.RemoveJob(button->GetJobId());
    // The removal changes the list, so the rows are regathered and the scroll range shrinks.
    UpdateRows();
    UpdateScrollbars();
    button->Enable();
}

JobQueueButton* ScrollJobQueue::GetActionButton(JobId id) const
{
    // Id 0 marks an unbound control set, so asking for 0 never returns one.
    for (const RowControls& row : m_rows)
        if (row.job == id && id != 0)
            return row.action;
    return nullptr;
}

JobQueueButton* ScrollJobQueue::GetStopButton(JobId id) const
{
    for (const RowControls& row : m_rows)
        if (row.job == id && id != 0)
            return row.stop;
    return nullptr;
}

HDKGauge* ScrollJobQueue::GetGauge(JobId id) const
{
    for (const RowControls& row : m_rows)
        if (row.job == id && id != 0)
            return row.gauge;
    return nullptr;
}

wxStaticText* ScrollJobQueue::GetPercentText(JobId id) const
{
    for (const RowControls& row : m_rows)
        if (row.job == id && id != 0)
            return row.percent;
    return nullptr;
}

int ScrollJobQueue::GetRowOf(JobId id) const
{
    // This is a linear search of the rows gathered at the last UpdateRows, so it can lag behind a
    // list changed since then.
    for (size_t r = 0; r < m_visible.size(); ++r)
        if (m_visible[r]->m_id == id)
            return static_cast<int>(r);
    return -1;
}
