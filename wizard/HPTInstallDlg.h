// The older install chain's install page: disk initialisation over the TCP exchange, the
// firmware image sent by a worker thread, the device's install progress and its reboot.
#pragma once

#include <cstdint>
#include <memory>

#include <wx/panel.h>
#include <wx/string.h>
#include <wx/timer.h>

#include "KeyboardPage.h"
#include "FirmwareBackup.h"
#include "InstallPageReport.h"
#include "StopSignal.h"

class NAS;
class ThreadTransferFW;
class wxBitmapButton;
class HDKGauge;
class wxStaticBitmap;
class wxStaticText;

enum { ID_INSTALL_GAUGE = 9729, ID_INSTALL_DONE = 9730 };

class HPTInstallDlg : public wxPanel, public InstallPageReport, public KeyboardPage
{
public:
    explicit HPTInstallDlg(wxWindow* parent);
    ~HPTInstallDlg() override;
    // Enter in a field presses Done, once the install is over.
    wxWindow* EnterButton() const override;

    void SetDevice(NAS* device, const wxString& path);
    NAS* GetDevice() const { return m_device; }
    void StartInstall();
    void SendInitHDD();
    // Runs on the worker thread: reads only what OnInitHDDDone copied for it and posts
    // everything else to the GUI thread.
    void UploadFirmware();
    void SendInstallFirmware();
    // Starts the copy of the image into the install folder; completion shows when it is
    // done. False when there is nothing to copy.
    bool BackupFirmware();
    void OnButtonDone(wxCommandEvent& event);

    const NAS* InstalledDevice() const override;
    void OnTaskProgress(int percent) override;
    void OnInvalidFirmware() override;
    void OnInitHDDDone() override;
    void OnConnectionTimeout() override;

    // The backup's file name: the safe characters of the model id and "_ras.bin"; it never
    // names a folder, so the backup stays in the install folder.
    static wxString BackupFileName(const wxString& modelID);
    // The gauge value for bytes sent of a total during the upload (30 to 60).
    static int UploadPercent(uint64_t sent, uint64_t total);

    static const int MARKS = 5;
    // How long the page waits for the device's answer to "InitHDD" or "InstallFirmware", or for
    // its next report of progress, before it ends with "Connection timeout!".
    static int s_replyWaitSeconds;

    wxWindow* m_parent;
    NAS* m_device = nullptr;
    wxString m_FWPath;
    wxStaticBitmap* m_marks[MARKS] = {};
    HDKGauge* m_gauge = nullptr;
    wxBitmapButton* m_done = nullptr;
    // "Please wait...", while the install runs.
    wxStaticText* m_heading = nullptr;
    std::unique_ptr<ThreadTransferFW> m_worker;

    bool HasWorker() const { return m_worker != nullptr; }

private:
    enum State { IDLE, INITIALISING, UPLOADING, INSTALLING, COMPLETE, LEFT };

    void ShowMarks(int percent);
    // The worker's reports, on the GUI thread; run tells a stopped upload's late words apart.
    void OnUploadProgress(int percent, unsigned run);
    void OnFirmwareUploaded(int result, unsigned run);
    // Ends the install: message box, connection closed, device uninitialised, device list.
    void LeaveWithFailure(const wxString& message);
    void JoinWorker(bool stop);
    void WaitForReply();
    void ShowComplete();
    void OnReplyWaitOver(wxTimerEvent& event);

    State m_state = IDLE;
    wxTimer m_replyWait;
    FirmwareBackup m_backup;
    int m_completionsDue = 0; // reported while the backup is copied; shown at its end
    // Copies the worker reads, made on the GUI thread before it starts.
    wxString m_uploadIP;
    wxString m_uploadPath;
    unsigned m_workerRun = 0; // written only while no worker runs
    StopSignal m_stopUpload;
    unsigned m_uploadRun = 0; // GUI thread only

    wxDECLARE_EVENT_TABLE();
};
