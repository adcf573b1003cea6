// Older install page: "InitHDD", the firmware upload on a worker thread, "InstallFirmware",
// the device's progress, the backup of the image and the reboot message.
#include "HPTInstallDlg.h"

#include <algorithm>
#include <utility>

#include <wx/bmpbuttn.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/generic/msgdlgg.h>
#include <wx/sizer.h>
#include <wx/socket.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include "DeviceFileUpload.h"
#include "HDKGauge.h"
#include "HPTController.h"
#include "HPTMessageDlg.h"
#include "NAS.h"
#include "OlderChain.h"
#include "PageId.h"
#include "Pictures.h"
#include "ThreadTransferFW.h"

// Carries out the install on the chain's device. StartInstall sends "InitHDD", and its answer
// starts a worker that uploads the image with directory "/sysdisk" and name "ras.bin". When the
// upload succeeds, "InstallFirmware" is sent, and the device's progress reports move the gauge and
// the step marks. At 100 the image is backed up and the reboot message shown. m_state
// (INITIALISING, UPLOADING, INSTALLING, COMPLETE, or LEFT) gates each handler so duplicate or late
// replies are ignored, and m_replyWait ends a step that gets no answer in time. Worker reports
// return through CallAfter tagged with m_uploadRun. SetDevice must come before StartInstall.
wxBEGIN_EVENT_TABLE(HPTInstallDlg, wxPanel)
    EVT_BUTTON(ID_INSTALL_DONE, HPTInstallDlg::OnButtonDone)
wxEND_EVENT_TABLE()

namespace {

const wxColour PAGE_COLOUR(226, 233, 242);
// This value is both the default reply wait and the TCP timeout set before "InstallFirmware".
const int INSTALL_TIMEOUT_SECONDS = 240;

// Each step's label and the percentage from which its mark shows.
const struct
{
    // wxTRANSLATE only marks the label for extraction; the constructor translates it with
    // wxGetTranslation.
    const char* label;
    int from;
} STEPS[HPTInstallDlg::MARKS] = {
    {wxTRANSLATE("Initializing"), 30},      {wxTRANSLATE("Transfer firmware"), 60},
    {wxTRANSLATE("Verify firmware"), 70},   {wxTRANSLATE("Extract firmware"), 80},
    {wxTRANSLATE("Install firmware"), 100},
};

// What the user reads when the firmware could not be sent.
wxString UploadFailureText(int result)
{
    switch (result) {
    case DeviceFileUpload::UPLOAD_NO_CONNECTION:
        return _("FTP connection fail. Please try again.");
    case DeviceFileUpload::UPLOAD_REFUSED:
        return _("Can't open file.\nPlease try again");
    case DeviceFileUpload::UPLOAD_LOCAL_FILE:
        return _("Can't read the firmware file.\nPlease try again");
    // Any result code not named above falls back to the general transfer message.
    default:
        return _("The firmware transfer failed.\nPlease try again");
    }
}

wxString HeadingText()
{
    return _("HDK is applying your settings. It may take several minutes. Please wait...");
}

} // namespace

// Shared by every page instance and read in seconds by WaitForReply.
int HPTInstallDlg::s_replyWaitSeconds = INSTALL_TIMEOUT_SECONDS;

HPTInstallDlg::HPTInstallDlg(wxWindow* parent)
    : wxPanel(parent, ID_INSTALL_PAGE, wxDefaultPosition, wxDefaultSize,
              wxTAB_TRAVERSAL | wxNO_BORDER),
      KeyboardPage(this), m_parent(parent), m_replyWait(this)
{
    Bind(wxEVT_TIMER, &HPTInstallDlg::OnReplyWaitOver, this, m_replyWait.GetId());
    SetBackgroundColour(PAGE_COLOUR);
    auto* steps = new wxFlexGridSizer(2, 8, 8);
    const wxBitmap ok = LoadPictureIfPresent("resource/ok.bmp");
    // Each step is one row: its mark, then its label. Hidden marks keep their space, so the labels
    // do not shift when a mark appears.
    for (int k = 0; k < MARKS; ++k) {
        m_marks[k] = new wxStaticBitmap(this, wxID_ANY, ok);
        m_marks[k]->Hide();
        steps->Add(m_marks[k], 0,
                   wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxRESERVE_SPACE_EVEN_IF_HIDDEN);
        steps->Add(new wxStaticText(this, wxID_ANY, wxGetTranslation(STEPS[k].label)), 0,
                   wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL);
    }
    m_gauge = new HDKGauge(this, ID_INSTALL_GAUGE, 100, wxDefaultPosition, wxSize(400, 20));
    m_done = OlderChain::PictureButton(this, ID_INSTALL_DONE, "i_done", true);

    auto* doneRow = new wxBoxSizer(wxHORIZONTAL);
    doneRow->AddSpacer(250);
    doneRow->Add(m_done);

    auto* column = new wxBoxSizer(wxVERTICAL);
    column->AddSpacer(10);
    m_heading = new wxStaticText(this, wxID_ANY, HeadingText());
    column->Add(m_heading, 0, wxALL, 10);
    column->Add(steps);
    column->AddSpacer(15);
    column->Add(m_gauge);
    column->AddSpacer(30);
    column->Add(doneRow);

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->AddSpacer(40);
    row->Add(column);
    SetSizer(row);
}

HPTInstallDlg::~HPTInstallDlg()
{
    // The backup and the worker both call back into this page, so both are stopped before it goes.
    m_backup.Stop();
    JoinWorker(true);
}

void HPTInstallDlg::SetDevice(NAS* device, const wxString& path)
{
    m_device = device;
    m_FWPath = path;
}

void HPTInstallDlg::StartInstall()
{
    // Clears any earlier run, so the install can start again on the same page.
    m_backup.Stop();
    m_completionsDue = 0;
    JoinWorker(true);
    m_gauge->SetRange(100);
    m_gauge->SetValue(0);
    for (wxStaticBitmap* mark : m_marks)
        mark->Hide();
    m_done->Disable();
    m_heading->SetLabel(HeadingText());
    m_state = INITIALISING;
    SendInitHDD();
}

void HPTInstallDlg::SendInitHDD()
{
    HPTController& controller = OlderChain::Controller();
    if (m_device == nullptr)
        return;
    NAS request(*m_device);
    request.SetTask("InitHDD");
    // A failed connection leaves the page at once with a timeout message.
    if (!controller.ConnectTCP(request)) {
        OnConnectionTimeout();
        return;
    }
    controller.SendInitSystem(request);
    WaitForReply();
}

void HPTInstallDlg::WaitForReply()
{
    // A device that took the connection and never answers would hold the page for ever.
    if (m_state == INITIALISING || m_state == INSTALLING)
        m_replyWait.StartOnce(s_replyWaitSeconds * 1000);
}

void HPTInstallDlg::OnReplyWaitOver(wxTimerEvent&)
{
    if (m_state == INITIALISING || m_state == INSTALLING)
        OnConnectionTimeout();
}

void HPTInstallDlg::OnInitHDDDone()
{
    // One worker: a second "InitHDD" answer (TCP and UDP) or one outside the install is ignored.
    if (m_device == nullptr || m_state != INITIALISING || m_worker)
        return;
    m_replyWait.Stop();
    // The worker reads these copies rather than m_device; they are set before the thread starts.
    m_uploadIP = m_device->m_ip1;
    m_uploadPath = m_FWPath;
    m_stopUpload.Clear();
    // m_workerRun tells the worker which run it belongs to.
    m_workerRun = ++m_uploadRun;
    m_worker = std::make_unique<ThreadTransferFW>([this] { UploadFirmware(); });
    if (m_worker->Run() != wxTHREAD_NO_ERROR) {
        wxLogError("Can't create/run thread!");
        m_worker.reset();
        return;
    }
    // The state moves to UPLOADING only once the thread runs.
    m_state = UPLOADING;
    wxLogMessage("m_FWPath = %s", m_FWPath);
}

// Upload progress fills the range from 30 to 60. For example, 512 of 1024 bytes gives 30 + 15 =
// 45. A total of 0, or a finished transfer, gives 60.
int HPTInstallDlg::UploadPercent(uint64_t sent, uint64_t total)
{
    if (total == 0 || sent >= total)
        return 60;
    return 30 + static_cast<int>(static_cast<float>(sent) / static_cast<float>(total) * 30.0f);
}

void HPTInstallDlg::UploadFirmware()
{
    // Runs on the worker thread; the run number is read once at its start.
    const unsigned run = m_workerRun;
    int shown = -1;
    DeviceFileUpload upload(m_uploadIP, m_uploadPath, "/sysdisk", "ras.bin");
    const int result = upload.Run(
        [this, run, &shown](uint64_t sent, uint64_t total) {
            const int percent = UploadPercent(sent, total);
            // A report is posted only when the percentage changes, so the GUI gets at most about
            // 31 progress events.
            if (percent != shown) {
                shown = percent;
                CallAfter(&HPTInstallDlg::OnUploadProgress, percent, run);
            }
        },
        &m_stopUpload);
    CallAfter(&HPTInstallDlg::OnFirmwareUploaded, result, run);
}

void HPTInstallDlg::OnUploadProgress(int percent, unsigned run)
{
    // Progress from a stopped run, or one arriving after the state has moved on, is dropped.
    if (run == m_uploadRun && m_state == UPLOADING)
        OnTaskProgress(percent);
}

void HPTInstallDlg::OnFirmwareUploaded(int result, unsigned run)
{
    if (run != m_uploadRun)
        return;
    // The worker's last act was posting this result, so the join returns promptly and nothing is
    // stopped.
    JoinWorker(false);
    if (m_state != UPLOADING)
        return;
    if (result != DeviceFileUpload::UPLOAD_OK) {
        wxGenericMessageDialog caution(this, UploadFailureText(result), _("Caution"),
                                       wxOK | wxICON_WARNING);
        caution.ShowModal();
        // The empty message skips a second box after the caution.
        LeaveWithFailure(wxString());
        return;
    }
    m_gauge->SetValue(60);
    // The marks for Initializing and Transfer firmware are shown.
    m_marks[0]->Show();
    m_marks[1]->Show();
    wxLogMessage("Firmware is uploaded.");
    m_state = INSTALLING;
    SendInstallFirmware();
}

void HPTInstallDlg::SendInstallFirmware()
{
    HPTController& controller = OlderChain::Controller();
    if (m_device == nullptr)
        return;
    // The image went over a separate upload, so the TCP link is checked again before the install
    // request.
    if (controller.m_tcpClient == nullptr || !controller.m_tcpClient->IsConnected()) {
        OnConnectionTimeout(); // the connection went while the image was sent
        return;
    }
    NAS request(*m_device);
    request.SetTask("InstallFirmware");
    controller.m_tcpClient->SetTimeout(INSTALL_TIMEOUT_SECONDS);
    controller.SendInitSystem(request);
    WaitForReply();
}

void HPTInstallDlg::ShowMarks(int percent)
{
    // Shows every step reached; for example, 75 shows the first three marks.
    for (int k = 0; k < MARKS; ++k)
        if (percent >= STEPS[k].from)
            m_marks[k]->Show();
    Layout();
}

const NAS* HPTInstallDlg::InstalledDevice() const
{
    // The device is reported only while an install is under way.
    const bool running = m_state == INITIALISING || m_state == UPLOADING || m_state == INSTALLING;
    return running ? m_device : nullptr;
}

void HPTInstallDlg::OnTaskProgress(int percent)
{
    // A report that arrives after the device announced its reboot (UDP and TCP overtake each
    // other) does not take the gauge back.
    if (m_state == COMPLETE && percent < 100)
        return;
    // The device is at work while it reports: the wait for its answer starts again.
    if (percent < 100)
        WaitForReply();
    const int value = std::clamp(percent, 0, 100);
    m_gauge->SetValue(value);
    // The marks are capped at 80, so the last mark shows only through the 100 path below.
    ShowMarks(std::min(value, 80));
    // At 70 the worker, if still held, is joined without a stop signal, and this report does
    // nothing more.
    if (percent == 70) {
        JoinWorker(false);
        return;
    }
    if (percent < 100)
        return;
    m_replyWait.Stop();
    m_marks[MARKS - 1]->Show();
    // Only an install in progress moves to COMPLETE; a 100 that arrives in another state still
    // finishes the page.
    if (m_state == INSTALLING)
        m_state = COMPLETE;
    m_heading->SetLabel(""); // nothing more to wait for
    // BackupFirmware returns false only without a device; then completion is shown at once.
    if (!BackupFirmware())
        ShowComplete();
}

void HPTInstallDlg::ShowComplete()
{
    wxGenericMessageDialog done(this, _("The device is going to reboot."), _("Complete"),
                                wxOK | wxICON_WARNING);
    done.ShowModal();
    m_done->Enable();
    // Done is the page's one way on: Enter presses it from here.
    if (m_done->IsShownOnScreen())
        m_done->SetFocus();
}

wxString HPTInstallDlg::BackupFileName(const wxString& modelID)
{
    wxString name;
    // Every character outside ASCII letters, digits, '-', '_' and space becomes '_'. For example,
    // "AB/1" gives "AB_1_ras.bin", and an empty or unusable ID gives "device_ras.bin".
    for (wxUniChar c : modelID) {
        const bool safe = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                          (c >= '0' && c <= '9') || c == '-' || c == '_' || c == ' ';
        name += safe ? c : wxUniChar('_');
    }
    if (name.empty())
        name = "device";
    return name + "_ras.bin";
}

bool HPTInstallDlg::BackupFirmware()
{
    if (m_device == nullptr)
        return false;
    // The device may report the end twice (TCP and UDP): a copy under way serves both, and
    // each completion is shown when it is done.
    if (++m_completionsDue > 1)
        return true;
    const wxString target = wxGetCwd() + wxFILE_SEP_PATH + BackupFileName(m_device->GetModelID());
    wxLogMessage("FW path = %s", m_FWPath);
    wxLogMessage("Target Path = %s", target);
    // The page keeps handling events while a large image is copied; completion shows after.
    m_backup.Start(m_FWPath, target, this, [this, target](bool copied) {
        if (!copied)
            wxLogMessage("The firmware could not be copied to %s", target);
        for (int due = std::exchange(m_completionsDue, 0); due > 0; --due)
            ShowComplete();
    });
    return true;
}

void HPTInstallDlg::OnInvalidFirmware()
{
    LeaveWithFailure(_("Invalid firmware"));
}

void HPTInstallDlg::OnConnectionTimeout()
{
    LeaveWithFailure(_("Connection timeout!"));
}

void HPTInstallDlg::LeaveWithFailure(const wxString& message)
{
    // The timer and worker stop before the modal box, so neither can act while it is open.
    m_replyWait.Stop();
    JoinWorker(true);
    m_state = LEFT;
    if (!message.empty()) {
        HPTMessageDlg box;
        box.SetMessage(message);
        box.ShowModal();
    }
    HPTController& controller = OlderChain::Controller();
    if (controller.m_tcpClient != nullptr)
        controller.m_tcpClient->Close();
    OlderChain::LeaveForDeviceList(m_device, NAS_UNINITIALIZED);
}

void HPTInstallDlg::OnButtonDone(wxCommandEvent&)
{
    m_replyWait.Stop();
    m_state = LEFT;
    // Done leaves the page with the device marked as rebooting.
    OlderChain::LeaveForDeviceList(m_device, NAS_REBOOTING);
}

void HPTInstallDlg::JoinWorker(bool stop)
{
    if (!m_worker)
        return;
    // A stop bumps the run so the worker's late reports are dropped, and signals the upload to
    // end. Without a stop, the call only waits for the thread.
    if (stop) {
        ++m_uploadRun; // its late reports are dropped
        m_stopUpload.Set();
    }
    m_worker->Wait();
    m_worker.reset();
}

wxWindow* HPTInstallDlg::EnterButton() const
{
    return m_done;
}
