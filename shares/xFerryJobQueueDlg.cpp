// The xFerry job page.
#include "xFerryJobQueueDlg.h"

#include <wx/bmpbuttn.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/config.h>
#include <wx/log.h>
#include <wx/socket.h>
#include <wx/stopwatch.h>

#include "FileNameBytes.h"
#include "HDKPopWinWarning.h"
#include "HPTAppBase.h"
#include "PageId.h"
#include "Painting.h"
#include "Pictures.h"
#include "ScrollJobQueue.h"
#include "StoredPassword.h"
#include "TextWrap.h"
#include "xFerryMediaInfo.h"
#include "xFerryTaskFile.h"

namespace {
const int ID_CLEANUP = 8962;
// A planning step ends after this many milliseconds, so the window stays responsive.
const long PLAN_STEP_MS = 15;
// Files planned between two looks at the clock.
const size_t PLAN_FILES_PER_LOOK = 32;
// The rows take the jobs' changes at most this often.
const long ROWS_REFRESH_MS = 40;
// How often a drop made while the saved jobs are read looks whether they are in.
const int PLAN_WAIT_MS = 50;
// The characters of a file name a pop-up shows: about one of its lines.
const size_t POPUP_NAME_LENGTH = 28;

// The pop-up's text for files the upload list could not keep: the first named, the
// others counted.
wxString TooLongWarning(const std::vector<std::unique_ptr<xFerryFTPJob>>& jobs)
{
    const wxString name = CutToLength(NameForDisplay(jobs.front()->LocalName()), POPUP_NAME_LENGTH);
    const unsigned others = static_cast<unsigned>(jobs.size() - 1);
    if (others == 0)
        return wxString::Format(
            _("\"%s\" was not added: its path or music tags are too long for the upload list."),
            name);
    return wxString::Format(wxPLURAL("\"%s\" and %u more file were not added: their paths or "
                                     "music tags are too long for the upload list.",
                                     "\"%s\" and %u more files were not added: their paths or "
                                     "music tags are too long for the upload list.",
                                     others),
                            name, others);
}
} // namespace

wxBEGIN_EVENT_TABLE(xFerryJobQueueDlg, wxPanel)
    EVT_PAINT(xFerryJobQueueDlg::OnPaint)
    EVT_BUTTON(ID_CLEANUP, xFerryJobQueueDlg::OnCleanup)
wxEND_EVENT_TABLE()

xFerryJobQueueDlg::xFerryJobQueueDlg(wxWindow* parent)
    : wxPanel(parent, ID_JOB_LIST_PAGE, wxDefaultPosition, wxDefaultSize,
              wxTAB_TRAVERSAL | wxNO_BORDER),
      KeyboardPage(this), m_uploader(FTPJobList)
{
    // The worker's FTP client needs the socket layer set up on this, the main, thread.
    wxSocketBase::Initialize();
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    m_background = LoadPicture("resource/panel_bg.png");
    m_title = _("xFerry File Importer Status");
    m_cleanupButton =
        CreatePictureButton(this, ID_CLEANUP, wxPoint(647, 17), "resource/btn_cleanup.png",
                            "resource/btn_cleanup_on.png");
    m_jobList = new ScrollJobQueue(this, m_uploader);
    m_planTimer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { ContinuePlanning(); });
    m_rowsTimer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { OnJobsChanged(); });
    UseTaskFile(g_App->GetDataDir() + wxFILE_SEP_PATH + "FerryTask.conf");
    // A click or a finished job never waits while a long list is written.
    m_uploader.GetList().SetBackgroundSaves(true);
    // Called on the worker thread: only one repaint is ever waiting on the GUI thread.
    m_uploader.SetObserver([this](JobId) {
        if (!m_refreshPending.exchange(true))
            CallAfter(&xFerryJobQueueDlg::OnJobsChanged);
    });
    // Called on the thread that saved, after every failed save.
    m_uploader.GetList().SetSaveFailureObserver([this](const wxString& reason) {
        if (!m_saveFailureSaid.exchange(true))
            CallAfter([this, reason] { OnSaveFailed(reason); });
    });
}

xFerryJobQueueDlg::~xFerryJobQueueDlg()
{
    // A save that fails from here on is only logged: the page is going.
    m_uploader.GetList().SetSaveFailureObserver(nullptr);
    // The saved jobs are in before anything is saved, or the save would lose them, and
    // before a drop still being planned, which takes only the room they leave.
    TakeLoadedTasks(true);
    FinishPlanning();
    m_uploader.StopThread();
    SaveTasks();
    m_uploader.GetList().SetBackgroundSaves(false);
    m_uploader.GetList().SetTaskFile(nullptr);
    m_uploader.GetList().Clear();
}

void xFerryJobQueueDlg::UseTaskFile(const wxString& path)
{
    m_taskFile = std::make_unique<xFerryTaskFile>(path);
    m_uploader.GetList().SetTaskFile(m_taskFile.get());
}

void xFerryJobQueueDlg::OnJobsChanged()
{
    // A stream of small jobs repaints the rows a few dozen times a second, not once for
    // every job: the rest of the change waits for the timer.
    const wxLongLong now = wxGetLocalTimeMillis();
    const long wait = ROWS_REFRESH_MS - (now - m_rowsUpdated).ToLong();
    if (wait > 0 && wait <= ROWS_REFRESH_MS) {
        m_rowsTimer.StartOnce(static_cast<int>(wait));
        return;
    }
    m_rowsUpdated = now;
    m_refreshPending = false;
    m_jobList->UpdateRows();
}

void xFerryJobQueueDlg::OnSaveFailed(const wxString& reason)
{
    // The file keeps its last good save, which the next start reads. (Five lines at most
    // fit the pop-up.)
    HDKPopWinWarning warning(
        this, wxString::Format(_("The upload list cannot be saved (%s). The next start finds its "
                                 "last save: uploads done since may be sent again, new ones are "
                                 "missing."),
                               reason));
    warning.ShowModal();
}

std::vector<JobId> xFerryJobQueueDlg::AddJobs(std::vector<std::unique_ptr<xFerryFTPJob>> jobs,
                                              const char* startFailure,
                                              xFerryFTPList::Refused* refused)
{
    std::vector<JobId> ids = m_jobList->AddJobRows(std::move(jobs), refused);
    m_uploader.StartThread(startFailure);
    m_uploader.WakeWorker();
    return ids;
}

xFerryPlanner::Settings xFerryJobQueueDlg::ImporterSettings() const
{
    xFerryPlanner::Settings settings;
    wxConfigBase* config = g_App->GetConfig();
    if (config) {
        settings.account = config->Read("/xFerry/Username", wxString());
        settings.password = DecodeStoredPassword(config->Read("/xFerry/Password", wxString()));
        settings.ip = config->Read("/xFerry/IP", wxString());
        // The port is saved together with the user name.
        settings.port = ReadImporterPort(*config);
    }
    settings.shares = g_App->Selected().GetShares();
    return settings;
}

void xFerryJobQueueDlg::PlanJobs(bool shareMode, const wxString& share, const wxArrayString& paths)
{
    // Music tags are read only in automatic mode; the library is loaded on first use.
    xFerryPlanner::TagReader tags;
    if (!shareMode) {
        const wxString library = m_mediaInfoLibrary.empty()
                                     ? wxString(xFerryMediaInfo::DEFAULT_LIBRARY)
                                     : m_mediaInfoLibrary;
        tags = [library](const wxString& path, wxString& performer, wxString& album) {
            xFerryMediaInfo(library).ReadTags(path, performer, album);
        };
    }
    m_planners.push_back(std::make_unique<xFerryPlanner>(shareMode, share, paths,
                                                         ImporterSettings(), tags, m_clock));
    if (m_planners.size() == 1)
        ContinuePlanning();
}

void xFerryJobQueueDlg::ContinuePlanning()
{
    if (m_planners.empty())
        return;
    // The saved jobs go first: a drop takes the room they leave in the list.
    if (IsLoadingTasks()) {
        m_planTimer.StartOnce(PLAN_WAIT_MS);
        return;
    }
    xFerryPlanner& planner = *m_planners.front();
    std::vector<std::unique_ptr<xFerryFTPJob>> jobs;
    wxStopWatch watch;
    while (planner.Step(PLAN_FILES_PER_LOOK, jobs) && watch.Time() < PLAN_STEP_MS) {
    }
    if (planner.LastDate().IsValid())
        m_today = planner.LastDate();
    xFerryFTPList::Refused refused;
    if (!jobs.empty())
        AddPlannedJobs(std::move(jobs), &refused);
    // A drop that passed the list's bound ends there; one that the list could not keep
    // a file of goes on without it.
    if (planner.Done() || !refused.overflow.empty())
        m_planners.pop_front();
    LogRefused(refused);
    if (!refused.unreadable.empty()) {
        HDKPopWinWarning warning(this, TooLongWarning(refused.unreadable));
        warning.ShowModal();
    }
    if (!refused.overflow.empty()) {
        HDKPopWinWarning warning(this, _("The upload list is full, so part of this drop was not "
                                         "added. Remove finished uploads, then drop the rest "
                                         "again."));
        warning.ShowModal();
    }
    // The rest once the main loop has handled what came in meanwhile: a timer, since
    // calls queued with CallAfter would all run before the loop gets its turn.
    if (!m_planners.empty())
        m_planTimer.StartOnce(1);
}

void xFerryJobQueueDlg::FinishPlanning()
{
    // The program ends: a drop still being planned is planned to its end at once, so
    // every dropped file is in the task file. Its jobs need no rows any more.
    m_planTimer.Stop();
    std::vector<std::unique_ptr<xFerryFTPJob>> jobs;
    for (auto& planner : m_planners)
        while (planner->Step(PLAN_FILES_PER_LOOK, jobs)) {
        }
    m_planners.clear();
    if (jobs.empty())
        return;
    LogJobs(jobs);
    xFerryFTPList::Refused refused;
    m_uploader.GetList().AppendAll(std::move(jobs), false, &refused);
    LogRefused(refused);
}

void xFerryJobQueueDlg::LogRefused(const xFerryFTPList::Refused& refused)
{
    for (const auto& job : refused.unreadable)
        wxLogWarning("xFerry: %s was not added: what it would be saved with is too long to be "
                     "read back from the upload list.",
                     job->LocalPath());
    if (!refused.overflow.empty())
        wxLogWarning("xFerry: the upload list is full; %s and the files dropped after it were "
                     "not added.",
                     refused.overflow.front()->LocalPath());
}

JobId xFerryJobQueueDlg::AddJob(const wxString& base, bool dated, const wxString& relative,
                                const wxFileName& file)
{
    xFerryPlanner planner(true, base, wxArrayString(), ImporterSettings(), {}, m_clock);
    std::vector<std::unique_ptr<xFerryFTPJob>> jobs;
    jobs.push_back(planner.MakeJob(base, dated, relative, file));
    m_today = planner.LastDate();
    return AddPlannedJobs(std::move(jobs), nullptr).front();
}

std::vector<JobId>
xFerryJobQueueDlg::AddPlannedJobs(std::vector<std::unique_ptr<xFerryFTPJob>> jobs,
                                  xFerryFTPList::Refused* refused)
{
    LogJobs(jobs);
    // The planner starts the worker itself, with a message of its own.
    std::vector<JobId> ids = AddJobs(std::move(jobs), "Can't create/run thread!", refused);
    m_jobList->LayoutRows();
    return ids;
}

void xFerryJobQueueDlg::LogJobs(const std::vector<std::unique_ptr<xFerryFTPJob>>& jobs)
{
    for (const auto& job : jobs) {
        wxLogMessage("------------------------------");
        const xFerryLogin& login = job->Login();
        wxLogMessage("file.fullpath=(%s)", job->LocalPath());
        wxLogMessage("file size=%llu", static_cast<unsigned long long>(job->m_total));
        wxLogMessage("accound=(%s)", login.account);
        // The password itself never goes to the log.
        wxLogMessage("password=(%s)", login.password.empty() ? "" : "********");
        wxLogMessage("IP=(%s)", login.ip);
        wxLogMessage("Port=(%d)", login.port);
    }
}

void xFerryJobQueueDlg::LoadTasks()
{
    if (!m_taskFile || m_loader.joinable())
        return;
    // Until the saved jobs are in the list, nothing is saved: the file keeps them all.
    m_uploader.GetList().SetTaskFile(nullptr);
    m_loader = std::thread([this] {
        m_loaded = m_taskFile->Load(&m_stopLoading);
        CallAfter([this] { TakeLoadedTasks(); });
    });
}

void xFerryJobQueueDlg::TakeLoadedTasks(bool exiting)
{
    if (!m_loader.joinable())
        return;
    xFerryFTPList& list = m_uploader.GetList();
    const bool addedMeanwhile = list.Count() > 0;
    if (exiting && !addedMeanwhile && m_planners.empty()) {
        // The program ends before the file was read: it stays as it is, unsaved.
        m_stopLoading = true;
        m_loader.join();
        return;
    }
    m_loader.join();
    list.SetTaskFile(m_taskFile.get());
    // Copies of removed jobs still on their devices: the worker deletes them.
    std::vector<xFerryLeftover> leftovers = m_taskFile->TakeLeftovers();
    if (m_loaded.empty() && leftovers.empty()) {
        if (addedMeanwhile)
            list.Save();
        return;
    }
    // The file holds these already: saved only when jobs were added meanwhile.
    list.AddLeftovers(std::move(leftovers), false);
    list.AppendAll(std::move(m_loaded), addedMeanwhile);
    m_loaded.clear();
    if (!addedMeanwhile && m_taskFile->GetKeptAside().empty())
        list.MarkSaved();
    m_jobList->UpdateRows();
    m_jobList->UpdateScrollbars();
    StartThread();
}

void xFerryJobQueueDlg::SaveTasks()
{
    // A long list that has not changed since it was read or written is not written again.
    m_uploader.GetList().SaveIfChanged();
}

void xFerryJobQueueDlg::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    if (m_background.IsOk())
        dc.DrawBitmap(m_background, 0, 0, true);
    PaintScope scope(m_paintDC, dc);
    DrawTitle(m_title);
}

void xFerryJobQueueDlg::DrawTitle(wxString title)
{
    m_title = title;
    DrawTitleOnCopy(this, m_paintDC, m_background, title, wxPoint(28, 17), wxRect(20, 14, 570, 24));
}

void xFerryJobQueueDlg::OnCleanup(wxCommandEvent&)
{
    m_cleanupButton->Disable();
    m_jobList->CleanupFinished();
    m_cleanupButton->Enable();
}
