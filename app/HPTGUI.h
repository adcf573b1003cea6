// The main frame: shaped and frameless, with its header buttons and the page notebook.
#pragma once

#include <wx/bitmap.h>
#include <wx/frame.h>
#include <wx/string.h>

#include "PageId.h"
#include "WindowDrag.h"

class HDKConfigDlg;
class HDKConfigWiz_Adduser;
class HDKConfigWiz_CheckNet;
class HDKConfigWiz_Confirm;
class HDKConfigWiz_FW;
class HDKConfigWiz_Final;
class HDKConfigWiz_General;
class HDKConfigWiz_GoSetup;
class HDKConfigWiz_Mount;
class HDKConfigWiz_Passwd;
class HDKConfigWiz_SetupEth;
class HDKConfigWiz_SetupPPPoE;
class HDKConfigWiz_Start;
class HDKConfigWiz_Vol;
class HDKConfigWiz_WizType;
class HDKMainDlg;
class HDKMountNetDrive;
class HDKPPPoEDlg;
class HDKTaskBarIcon;
class HDKTopologyDlg;
class HPTConfirmDlg;
class HPTFWPathDlg;
class HPTInitNetworkDlg;
class HPTInstallDlg;
class HPTNotebook;
class wxAuiNotebookEvent;
class wxBitmapButton;
class xFerryJobQueueDlg;

class HPTGUI : public wxFrame
{
public:
    HPTGUI();
    ~HPTGUI() override;

    // Selects the page registered under pageId.
    void SelectPage(int pageId);
    // The older install pages' title in the header band, kept until another page is shown.
    void SetHeaderTitle(const wxString& title);
    wxString GetHeaderTitle() const { return m_headerTitle; }
    // What the close button and Esc do: hide to the tray, or minimise where
    // there is no tray to bring the frame back from.
    virtual void HideToTray();

    void OnPaint(wxPaintEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    void OnIconize(wxIconizeEvent& event);
    void OnButtonClose(wxCommandEvent& event);
    void OnButtonHelp(wxCommandEvent& event);
    void OnButtonDiscovery(wxCommandEvent& event);
    void OnPageChanged(wxAuiNotebookEvent& event);
    void OnAppKeyDown(wxKeyEvent& event);

    HPTNotebook* m_notebook = nullptr;
    HDKMainDlg* m_mainDlg = nullptr;
    HDKTopologyDlg* m_topologyDlg = nullptr;
    HDKConfigDlg* m_configDlg = nullptr;
    HDKPPPoEDlg* m_pppoeDlg = nullptr;
    HDKConfigWiz_Start* m_startPage = nullptr;
    HDKConfigWiz_Mount* m_mountPage = nullptr;
    HDKConfigWiz_CheckNet* m_checkNetPage = nullptr;
    HDKConfigWiz_WizType* m_wizTypePage = nullptr;
    HDKConfigWiz_Passwd* m_passwdPage = nullptr;
    HDKConfigWiz_Confirm* m_confirmPage = nullptr;
    HDKConfigWiz_GoSetup* m_goSetupPage = nullptr;
    HDKConfigWiz_Final* m_finalPage = nullptr;
    HDKConfigWiz_SetupEth* m_setupEthPage = nullptr;
    HDKConfigWiz_SetupPPPoE* m_setupPPPoEPage = nullptr;
    HDKConfigWiz_FW* m_fwPage = nullptr;
    HDKConfigWiz_General* m_generalPage = nullptr;
    HDKConfigWiz_Adduser* m_adduserPage = nullptr;
    HDKConfigWiz_Vol* m_volumePage = nullptr;
    HPTInitNetworkDlg* m_initNetworkDlg = nullptr;
    HPTFWPathDlg* m_fwPathDlg = nullptr;
    HPTConfirmDlg* m_confirmDlg = nullptr;
    HPTInstallDlg* m_installDlg = nullptr;
    HDKMountNetDrive* m_mountNetDrive = nullptr;
    xFerryJobQueueDlg* m_jobQueueDlg = nullptr;
    HDKTaskBarIcon* m_taskBarIcon = nullptr;
    wxBitmap m_background;
    wxBitmapButton* m_closeButton = nullptr;
    wxBitmapButton* m_helpButton = nullptr;
    wxBitmapButton* m_discoveryButton = nullptr;
    WindowDrag m_drag;

private:
    void CreatePages();
    // Points the controller's reports at this frame's pages, or takes them away again.
    void ConnectReports(bool connect);

    wxString m_headerTitle;
    bool m_pagesReady = false; // page changes during construction prepare nothing

    wxDECLARE_EVENT_TABLE();
};
