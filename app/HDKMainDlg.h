// The device page: the selected device's picture, details and capacity, and its function buttons.
#pragma once

#include "ModelPictures.h"

#include <wx/bitmap.h>
#include <wx/string.h>
#include <wx/timer.h>

#include <functional>

#include "DevicePageReport.h"
#include "HDKPageBase.h"

class NAS;
class wxBitmapButton;
class HDKGauge;

enum {
    ID_MAIN_XFERRY = 2049,
    ID_MAIN_MEDIA = 2050,
    ID_MAIN_DRIVE = 2051,
    ID_MAIN_DIRECTORY = 2052,
    ID_MAIN_MANAGE = 2053,
    ID_MAIN_WIZARD = 2054,
    ID_MAIN_DISCOVERY = 2055,
    ID_MAIN_CONFIG = 2057,
    ID_MAIN_TIMER = 2059
};

// False, after a warning, when the device has no volume (its total size text is "0").
bool CheckVolume(wxWindow* parent, const NAS& device);

// Display states: details (host name known), loading (host name empty; the wait timer
// counts) and down (no details after 30 ticks; function buttons disabled until the page
// is prepared again).
class HDKMainDlg : public HDKPageBase, public DevicePageReport
{
public:
    explicit HDKMainDlg(wxWindow* parent);
    ~HDKMainDlg() override;
    // Shown: the buttons as the selected device allows.
    void OnPageShown() override;

    void ResetButtons();
    void LayoutButtons();
    const wxBitmap& GetModelBitmap(const NAS* device) const;
    void DrawDeviceInfo();
    void PaintPage(wxDC& dc) override;
    void OnTimer(wxTimerEvent& event);
    // The controller's repaint when the saved device answered.
    void RepaintDevicePage() override;

    // The button actions live with the page's actions.
    void OnButtonXFerry(wxCommandEvent& event);
    void OnButtonMedia(wxCommandEvent& event);
    void OnButtonDrive(wxCommandEvent& event);
    void OnButtonDirectory(wxCommandEvent& event);
    void OnButtonManage(wxCommandEvent& event);
    void OnButtonWizard(wxCommandEvent& event);
    void OnButtonDiscovery(wxCommandEvent& event);
    void OnButtonConfig(wxCommandEvent& event);
    // An uninitialised HDX310 is set up by the older install chain: its network page gets
    // the selected record and is shown. False (nothing done) for any other device.
    bool OpenOlderInstall();

    // Gauge value and the two sizes in GB for a record's size texts. Sizes that are not
    // finite numbers or are negative count as 0; a used size above the total is shown full.
    static int CapacityPercent(const wxString& totalKB, const wxString& usedKB, double* usedGB,
                               double* totalGB);

    wxBitmapButton* GetXFerryButton() const { return m_xferry; }
    wxBitmapButton* GetMediaButton() const { return m_media; }
    wxBitmapButton* GetDriveButton() const { return m_drive; }
    wxBitmapButton* GetDirectoryButton() const { return m_directory; }
    wxBitmapButton* GetManageButton() const { return m_manage; }
    wxBitmapButton* GetWizardButton() const { return m_wizard; }
    wxBitmapButton* GetDiscoveryButton() const { return m_discovery; }
    wxBitmapButton* GetConfigButton() const { return m_config; }
    HDKGauge* GetGauge() const { return m_gauge; }
    wxString GetCapacityText() const { return m_capacityText; }
    wxTimer& GetTimer() { return m_timer; }
    int GetTicks() const { return m_ticks; }
    bool IsDown() const { return m_down; }

    // Opens an address in the user's browser instead of the desktop's opener (tests put
    // a recorder here); empty for the opener.
    static std::function<bool(const wxString&)> s_openBrowser;

private:
    NAS& Selected() const;
    bool SelectedIsOlder() const;
    void EnableFunctionButtons(bool enable);
    void DrawDescriptions(bool older, bool wireless);
    // The web login and hand-over of the media and manage buttons.
    void OpenWebPage(const wxString& location, bool logUser);
    // The browser on url; a warning when it cannot be opened.
    void OpenBrowser(const wxString& url);
    // What the device details are drawn on: a copy of the info picture.
    wxBitmap InfoCanvas() const;

    wxBitmap m_info;
    ModelPictures m_models{"_p"};
    wxBitmapButton* m_xferry = nullptr;
    wxBitmapButton* m_media = nullptr;
    wxBitmapButton* m_drive = nullptr;
    wxBitmapButton* m_directory = nullptr;
    wxBitmapButton* m_manage = nullptr;
    wxBitmapButton* m_wizard = nullptr;
    wxBitmapButton* m_discovery = nullptr;
    wxBitmapButton* m_config = nullptr;
    HDKGauge* m_gauge = nullptr;
    wxBitmap m_statusOK;
    wxBitmap m_statusOther;
    wxString m_capacityText;
    wxTimer m_timer;
    int m_ticks = 0;
    bool m_down = false;
    bool m_actionRunning = false; // a button's pop-up or web login is under way

    wxDECLARE_EVENT_TABLE();
};
