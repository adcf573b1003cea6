// The xFerry job page.
#include "xFerryJobQueueDlg.h"

#include <wx/bmpbuttn.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/socket.h>

#include "HPTAppBase.h"
#include "PageId.h"
#include "Painting.h"
#include "Pictures.h"
#include "ScrollJobQueue.h"
#include "xFerryTaskFile.h"

namespace {
const int ID_CLEANUP = 8962;
}

wxBEGIN_EVENT_TABLE(xFerryJobQueueDlg, wxPanel)
    EVT_PAINT(xFerryJobQueueDlg::OnPaint)
    EVT_BUTTON(ID_CLEANUP, xFerryJobQueueDlg::OnCleanup)
wxEND_EVENT_TABLE()

xFerryJobQueueDlg::xFerryJobQueueDlg(wxWindow* parent)
    : wxPanel(parent, ID_JOB_LIST_PAGE, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER),
      m_uploader(FTPJobList)
{
    // The worker's FTP client needs the socket layer set up on this, the main, thread.
    wxSocketBase::Initialize();
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    m_background = LoadPicture("resource/panel_bg.png");
    m_title = _("xFerry File Importer Status");
    m_cleanupButton = CreatePictureButton(this, ID_CLEANUP, wxPoint(647, 17), "resource/btn_cleanup.png",
                                          "resource/btn_cleanup_on.png");
    m_jobList = new ScrollJobQueue(this);
    UseTaskFile(g_App->GetDataDir() + wxFILE_SEP_PATH + "FerryTask.conf");
    // Called on the worker thread: only one repaint is ever waiting on the GUI thread.
    m_uploader.SetObserver([this](JobId) {
        if (!m_refreshPending.exchange(true))
            CallAfter(&xFerryJobQueueDlg::OnJobsChanged);
    });
}

xFerryJobQueueDlg::~xFerryJobQueueDlg()
{
    m_uploader.StopThread();
    SaveTasks();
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
    m_refreshPending = false;
    m_jobList->UpdateRows();
}

std::vector<JobId> xFerryJobQueueDlg::AddJobs(std::vector<std::unique_ptr<xFerryFTPJob>> jobs)
{
    std::vector<JobId> ids = m_jobList->AddJobRows(std::move(jobs));
    m_uploader.StartThread();
    m_uploader.WakeWorker();
    return ids;
}

void xFerryJobQueueDlg::LoadTasks()
{
    if (!m_taskFile)
        return;
    auto jobs = m_taskFile->Load();
    if (jobs.empty())
        return;
    m_jobList->AddJobRows(std::move(jobs));
    m_jobList->LayoutRows();
    StartThread();
}

void xFerryJobQueueDlg::SaveTasks()
{
    m_uploader.GetList().Save(true);
}

void xFerryJobQueueDlg::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    if (m_background.IsOk())
        dc.DrawBitmap(m_background, 0, 0, true);
    m_paintDC = &dc;
    DrawTitle(m_title);
    m_paintDC = nullptr;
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
