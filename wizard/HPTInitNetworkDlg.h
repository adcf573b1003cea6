// The older install chain's network page: the device's address and DNS servers, then the
// tool pack sent to the device by FTP, then the firmware-path page.
#pragma once

#include <memory>

#include <wx/panel.h>
#include <wx/string.h>

#include "KeyboardPage.h"
#include "InitNetworkPageReport.h"
#include "StopSignal.h"

class NAS;
class ThreadTransferFW;
class wxBitmapButton;
class wxRadioButton;
class wxStaticText;
class wxTextCtrl;

enum {
    ID_INITNET_NEXT = 9217,
    ID_INITNET_CANCEL = 9218,
    ID_INITNET_COPY = 9219,
    ID_INITNET_DHCP = 9220,
    ID_INITNET_STATIC_IP = 9221,
    ID_INITNET_DYNAMIC_DNS = 9222,
    ID_INITNET_STATIC_DNS = 9223,
    ID_INITNET_IP = 9224,
    ID_INITNET_MASK = 9225,
    ID_INITNET_GATEWAY = 9226,
    ID_INITNET_DNS1 = 9227,
    ID_INITNET_DNS2 = 9228,
    ID_INITNET_STATUS = 9229
};

class wxBusyCursor;

class HPTInitNetworkDlg : public wxPanel, public InitNetworkPageReport, public KeyboardPage
{
public:
    explicit HPTInitNetworkDlg(wxWindow* parent);
    ~HPTInitNetworkDlg() override;
    // Enter in a field presses Next.
    wxWindow* EnterButton() const override;

    // The device the chain sets up: the chain works on its own copy of it, made here, so that
    // replies the controller stores in its maps never change what the chain sends or shows.
    // The entry gives it before the page is shown; null leaves the chain without a device.
    void SetDevice(const NAS* device);
    NAS* GetDevice() const { return m_device; }

    void OnButtonNext(wxCommandEvent& event);
    void OnButtonCancel(wxCommandEvent& event);
    void OnButtonCopy(wxCommandEvent& event);
    void OnRadioDHCP(wxCommandEvent& event);
    void OnRadioStaticIP(wxCommandEvent& event);
    void OnRadioDynamicDNS(wxCommandEvent& event);
    void OnRadioStaticDNS(wxCommandEvent& event);
    bool ValidateSettings();

    wxString AwaitedTask() const override;
    void UploadToolpack(const NAS& reply) override;
    void ShowFirmwarePage(bool initDisk) override;
    void ShowConnectionFail() override;

    // Where the page is in its exchange with the device.
    enum State { EDITING, WAITING_NETWORK, UPLOADING, WAITING_TOOLPACK };
    State GetState() const { return m_state; }
    wxString GetStatusText() const;

    wxWindow* m_parent;
    NAS* m_device = nullptr;
    wxTextCtrl* m_ip = nullptr;
    wxTextCtrl* m_mask = nullptr;
    wxTextCtrl* m_gateway = nullptr;
    wxTextCtrl* m_dns1 = nullptr;
    wxTextCtrl* m_dns2 = nullptr;
    wxStaticText* m_status = nullptr;
    wxRadioButton* m_dhcp = nullptr;
    wxRadioButton* m_staticIP = nullptr;
    wxRadioButton* m_dynamicDNS = nullptr;
    wxRadioButton* m_staticDNS = nullptr;
    wxBitmapButton* m_next = nullptr;
    wxBitmapButton* m_cancel = nullptr;
    wxBitmapButton* m_copy = nullptr;

private:
    void CreateControls();
    // The copy of the device record that a ConfigNetwork request is built from.
    void SendNetworkRequest(NAS& request, State waitingFor);
    void SetStatus(const wxString& text);
    // On the GUI thread: the worker's result, after the worker was joined.
    void OnToolpackUploaded(int result, unsigned run);
    void StopWorker();

    State m_state = EDITING;
    // The chain's record, handed on to the later pages; it stays at this address for them.
    std::unique_ptr<NAS> m_record;
    std::unique_ptr<ThreadTransferFW> m_worker;
    // The busy cursor while the tool pack goes up (Cancel still stops it).
    std::unique_ptr<wxBusyCursor> m_busy;
    StopSignal m_stopUpload;
    unsigned m_uploadRun = 0; // which upload a posted result belongs to

    wxDECLARE_EVENT_TABLE();
};
