// Main frame: shaped header with its buttons, dragging, the page notebook and the page-change preparation.
#include "HPTGUI.h"

#include <wx/app.h>
#include <wx/bmpbuttn.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/dialog.h>
#include <wx/filefn.h>
#include <wx/fileconf.h>
#include <wx/icon.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/region.h>
#include <wx/taskbar.h>
#include <wx/utils.h>

#include <iostream>

#include "DesktopOpen.h"
#include "HDKConfigDlg.h"
#include "HDKConfigWiz_Adduser.h"
#include "HDKConfigWiz_CheckNet.h"
#include "HDKConfigWiz_Confirm.h"
#include "HDKConfigWiz_FW.h"
#include "HDKConfigWiz_Final.h"
#include "HDKConfigWiz_General.h"
#include "HDKConfigWiz_GoSetup.h"
#include "HDKConfigWiz_Mount.h"
#include "HDKConfigWiz_Passwd.h"
#include "HDKConfigWiz_SetupEth.h"
#include "HDKConfigWiz_SetupPPPoE.h"
#include "HDKConfigWiz_Start.h"
#include "HDKConfigWiz_Vol.h"
#include "HDKConfigWiz_WizType.h"
#include "HDKMainDlg.h"
#include "HDKMountNetDrive.h"
#include "HDKPPPoEDlg.h"
#include "HDKPageBase.h"
#include "HDKTaskBarIcon.h"
#include "HDKTopologyDlg.h"
#include "HPTAppBase.h"
#include "HPTConfirmDlg.h"
#include "HPTFWPathDlg.h"
#include "HPTInitNetworkDlg.h"
#include "HPTInstallDlg.h"
#include "HPTNotebook.h"
#include "KeyboardPage.h"
#include "NAS.h"
#include "Painting.h"
#include "Palette.h"
#include "xFerryBucket.h"
#include "Pictures.h"
#include "xFerryJobQueueDlg.h"

// The table covers only events aimed at the frame itself: the mouse events that drive dragging,
// the three header buttons by id, and page changes of the notebook with id ID_NOTEBOOK. Esc is
// bound to the application in the constructor instead.
wxBEGIN_EVENT_TABLE(HPTGUI, wxFrame)
    EVT_PAINT(HPTGUI::OnPaint)
    EVT_LEFT_DOWN(HPTGUI::OnLeftDown)
    EVT_LEFT_UP(HPTGUI::OnLeftUp)
    EVT_MOTION(HPTGUI::OnMotion)
    EVT_MOUSE_CAPTURE_LOST(HPTGUI::OnCaptureLost)
    EVT_ICONIZE(HPTGUI::OnIconize)
    EVT_BUTTON(ID_FRAME_CLOSE, HPTGUI::OnButtonClose)
    EVT_BUTTON(ID_FRAME_HELP, HPTGUI::OnButtonHelp)
    EVT_BUTTON(ID_FRAME_DISCOVERY, HPTGUI::OnButtonDiscovery)
    EVT_AUINOTEBOOK_PAGE_CHANGED(ID_NOTEBOOK, HPTGUI::OnPageChanged)
wxEND_EVENT_TABLE()

HPTGUI::HPTGUI()
    : wxFrame(nullptr, ID_FRAME, wxEmptyString, wxDefaultPosition, wxDefaultSize,
              wxFRAME_SHAPED | wxMINIMIZE_BOX | wxWANTS_CHARS | wxBORDER_NONE)
{
    // SetActiveTarget returns the previous log target, which is deleted here, so from this point
    // every log message goes to standard error.
    delete wxLog::SetActiveTarget(new wxLogStream(&std::cerr));

    // The client size is taken from the background picture before the shape is built, so the
    // frame's outline and its painted area match the picture pixel for pixel.
    m_background = LoadPicture("resource/main_bg.png");
    if (m_background.IsOk()) {
        SetClientSize(m_background.GetSize());
        // The region leaves out every pixel whose colour is exactly Palette::FRAME_SHAPE_KEY
        // (tolerance 0), which cuts the frame's outline from the picture.
        const wxRegion shape(m_background, Palette::FRAME_SHAPE_KEY, 0);
        // SetShape returns false where the platform cannot shape windows. The frame then stays a
        // plain rectangle but works the same otherwise.
        if (SetShape(shape))
            wxLogMessage("Transparency is supported.");
        else
            wxLogMessage("Transparency is NOT supported.");
    } else {
        // Without a background the frame keeps its default size and rectangular outline, and
        // OnPaint draws only the caption.
        wxLogMessage("Transparency is NOT supported.");
    }
    // OnPaint paints the whole client area, so the toolkit is told not to erase the background
    // first.
    SetBackgroundStyle(wxBG_STYLE_PAINT);

    SetTitle(_("Kelvo HDK"));
    Centre();
    const wxIcon icon("resource/kelvo_blue.ico", wxBITMAP_TYPE_ICO);
    if (icon.IsOk())
        SetIcon(icon);

    m_taskBarIcon = new HDKTaskBarIcon;
    // When the icon fails to load, the tray icon is created but never installed, so HideToTray
    // minimises the frame instead of hiding it.
    if (icon.IsOk())
        m_taskBarIcon->SetIcon(icon, "Kelvo HDK");

    m_closeButton = CreatePictureButton(this, ID_FRAME_CLOSE, wxPoint(704, 0),
                                        "resource/btn_close.png", "resource/btn_close_on.png");
    m_helpButton = CreatePictureButton(this, ID_FRAME_HELP, wxPoint(660, 32),
                                       "resource/hk_help.png", "resource/hk_help_on.png");
    m_discoveryButton =
        CreatePictureButton(this, ID_FRAME_DISCOVERY, wxPoint(557, 32), "resource/hk_discovery.png",
                            "resource/hk_discovery_on.png");

    // Esc anywhere in the program hides the frame; the application sees every
    // key that no window handled.
    wxTheApp->Bind(wxEVT_KEY_DOWN, &HPTGUI::OnAppKeyDown, this);

    // The notebook starts at PAGE_TOP, just below the header band that OnPaint draws, and fills
    // the rest of the frame at a fixed 749 x 404.
    m_notebook = new HPTNotebook(this, ID_NOTEBOOK, wxPoint(0, PAGE_TOP), wxSize(749, 404),
                                 wxAUI_NB_SCROLL_BUTTONS | wxWANTS_CHARS | wxBORDER_NONE);
    CreatePages();
    ConnectReports(true);
    // Set last, so OnPageChanged does nothing until every page exists and the controller points at
    // them.
    m_pagesReady = true;
}

HPTGUI::~HPTGUI()
{
    // The controller belongs to the application and outlives the pages.
    ConnectReports(false);
    // The application object may already be gone during teardown. Unbind must name the same
    // handler and object as the Bind in the constructor.
    if (wxTheApp)
        wxTheApp->Unbind(wxEVT_KEY_DOWN, &HPTGUI::OnAppKeyDown, this);
    // A drag in progress still holds the mouse capture, and the capture must be released before
    // the window is destroyed.
    if (HasCapture())
        ReleaseMouse();
    if (m_taskBarIcon) {
        // The icon is taken out of the tray before its object is deleted.
        m_taskBarIcon->RemoveIcon();
        delete m_taskBarIcon;
    }
}

// Each page is stored in its member pointer and registered under its PageId in the same call, so
// both SelectPage and ConnectReports can reach it. PAGE_WIZ_CONFIRM and PAGE_CONFIRM share the
// label "Confirm" but are separate pages.
void HPTGUI::CreatePages()
{
    HPTNotebook* nb = m_notebook;
    nb->AddPageWithId(PAGE_MAIN, m_mainDlg = new HDKMainDlg(nb), "Main");
    nb->AddPageWithId(PAGE_TOPOLOGY, m_topologyDlg = new HDKTopologyDlg(nb), "Topology");
    nb->AddPageWithId(PAGE_ADDUSER, m_adduserPage = new HDKConfigWiz_Adduser(nb), "Adduser");
    nb->AddPageWithId(PAGE_CHECKNET, m_checkNetPage = new HDKConfigWiz_CheckNet(nb), "CheckNet");
    nb->AddPageWithId(PAGE_WIZ_CONFIRM, m_confirmPage = new HDKConfigWiz_Confirm(nb), "Confirm");
    nb->AddPageWithId(PAGE_FINAL, m_finalPage = new HDKConfigWiz_Final(nb), "Final");
    nb->AddPageWithId(PAGE_FW, m_fwPage = new HDKConfigWiz_FW(nb), "FW");
    nb->AddPageWithId(PAGE_GENERAL, m_generalPage = new HDKConfigWiz_General(nb), "General");
    nb->AddPageWithId(PAGE_GOSETUP, m_goSetupPage = new HDKConfigWiz_GoSetup(nb), "GoSetup");
    nb->AddPageWithId(PAGE_MOUNT, m_mountPage = new HDKConfigWiz_Mount(nb), "Mount");
    nb->AddPageWithId(PAGE_PASSWD, m_passwdPage = new HDKConfigWiz_Passwd(nb), "Passwd");
    nb->AddPageWithId(PAGE_SETUPETH, m_setupEthPage = new HDKConfigWiz_SetupEth(nb), "SetupEth");
    nb->AddPageWithId(PAGE_SETUPPPPOE, m_setupPPPoEPage = new HDKConfigWiz_SetupPPPoE(nb),
                      "SetupPPPoE");
    nb->AddPageWithId(PAGE_START, m_startPage = new HDKConfigWiz_Start(nb), "Start");
    nb->AddPageWithId(PAGE_VOLUME, m_volumePage = new HDKConfigWiz_Vol(nb), "Volume");
    nb->AddPageWithId(PAGE_WIZTYPE, m_wizTypePage = new HDKConfigWiz_WizType(nb), "WizType");
    nb->AddPageWithId(PAGE_MOUNT_DRIVE, m_mountNetDrive = new HDKMountNetDrive(nb),
                      "Mount Network Drive");
    nb->AddPageWithId(PAGE_JOB_LIST, m_jobQueueDlg = new xFerryJobQueueDlg(nb), "xFerry Job List");
    nb->AddPageWithId(PAGE_CONFIGURATION, m_configDlg = new HDKConfigDlg(nb), "Configuration");
    nb->AddPageWithId(PAGE_PPPOE, m_pppoeDlg = new HDKPPPoEDlg(nb), "PPPoE");
    nb->AddPageWithId(PAGE_INIT_NETWORK, m_initNetworkDlg = new HPTInitNetworkDlg(nb),
                      "Init Network");
    nb->AddPageWithId(PAGE_FW_PATH, m_fwPathDlg = new HPTFWPathDlg(nb), "FW Path");
    nb->AddPageWithId(PAGE_CONFIRM, m_confirmDlg = new HPTConfirmDlg(nb), "Confirm");
    nb->AddPageWithId(PAGE_INSTALL, m_installDlg = new HPTInstallDlg(nb), "Install");
}

void HPTGUI::SelectPage(int pageId)
{
    // The older install pages leave for the device list: the network picture shows it.
    m_notebook->SelectPage(pageId == PAGE_DEVICE_LIST ? PAGE_TOPOLOGY : pageId);
}

void HPTGUI::HideToTray()
{
    // Only our tray icon can show a hidden frame again, and a second start is
    // refused: without a tray, or without our icon in it, minimise instead.
    if (m_taskBarIcon && m_taskBarIcon->IsIconInstalled() && wxTaskBarIcon::IsAvailable())
        Hide();
    else
        Iconize(true);
}

void HPTGUI::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    // The bitmap is drawn with its mask, so its keyed pixels are not painted over the cut-out
    // parts.
    if (m_background.IsOk())
        dc.DrawBitmap(m_background, 0, 0, true);
    // An older install page's title takes the caption's place: both would overlap.
    if (!m_headerTitle.empty()) {
        DrawPageTitle(m_headerTitle, this, &dc);
        return;
    }
    dc.SetFont(Palette::FrameTitleFont());
    dc.SetTextForeground(Palette::FRAME_TITLE);
    dc.DrawText(_("Kelvo Harbor Deploy Kit"), 41, 13);
}

void HPTGUI::SetHeaderTitle(const wxString& title)
{
    m_headerTitle = title;
    // The caption reaches above the title band: the whole header is painted again.
    RefreshRect(wxRect(0, 0, GetClientSize().x, PAGE_TOP));
}

void HPTGUI::OnLeftDown(wxMouseEvent& event)
{
    // The drag helper gets Begin, Follow and End in event order.
    m_drag.Begin(this, event);
}

void HPTGUI::OnLeftUp(wxMouseEvent&)
{
    m_drag.End(this);
}

void HPTGUI::OnMotion(wxMouseEvent& event)
{
    m_drag.Follow(this, event);
}

void HPTGUI::OnCaptureLost(wxMouseCaptureLostEvent&)
{
    // A capture taken away mid-drag sends no left-up, so Lost lets the helper drop the drag.
    m_drag.Lost();
}

void HPTGUI::OnIconize(wxIconizeEvent&)
{
    // The drop window is a child of this frame.
    auto* dropWindow = dynamic_cast<xFerryBucket*>(FindWindow(xFerryBucket::ID_DROP_WINDOW));
    // The drop window is looked up among this frame's children by its id. Before one exists, a
    // change of the minimised state does nothing.
    if (!dropWindow)
        return;
    // While the frame is shown, the drop window is hidden. Otherwise it comes back only when an
    // xFerry user is saved.
    if (IsShown())
        dropWindow->Hide();
    else if (g_App->HasXFerryUser())
        dropWindow->Show();
}

void HPTGUI::OnButtonClose(wxCommandEvent&)
{
    HideToTray();
}

void HPTGUI::OnButtonHelp(wxCommandEvent&)
{
    // The help page is looked up under the current working directory. A failure to open it is left
    // to OpenOrWarn.
    OpenOrWarn(this, wxGetCwd() + "/hlp/index.html", DesktopTarget::Browser);
}

void HPTGUI::OnButtonDiscovery(wxCommandEvent&)
{
    SelectPage(PAGE_TOPOLOGY);
}

void HPTGUI::OnAppKeyDown(wxKeyEvent& event)
{
    // For example, Esc in a field on a page has the frame as its top-level parent, so the frame
    // hides and the key goes no further. Esc inside a wxDialog is skipped on to the dialog. An
    // event source that is not a window also hides the frame.
    if (event.GetKeyCode() == WXK_ESCAPE) {
        // A pop-up ends itself on Esc; the frame behind it stays.
        auto* source = wxDynamicCast(event.GetEventObject(), wxWindow);
        wxWindow* top = source ? wxGetTopLevelParent(source) : nullptr;
        if (!wxDynamicCast(top, wxDialog)) {
            HideToTray();
            return;
        }
    }
    // Every key other than Esc is passed on untouched.
    event.Skip();
}

void HPTGUI::OnPageChanged(wxAuiNotebookEvent&)
{
    if (!m_pagesReady)
        return;
    // The network picture page has its own way back: the header's discovery button goes.
    m_discoveryButton->Show(m_notebook->GetCurrentPageId() != PAGE_TOPOLOGY);
    // The older install pages' title stays in the header while one of them is shown.
    const PageId id = m_notebook->GetCurrentPageId();
    // The range test assumes the older install pages' ids lie between PAGE_INIT_NETWORK and
    // PAGE_INSTALL. For example, going from PAGE_FW_PATH to PAGE_MAIN clears the title.
    if (!m_headerTitle.empty() && (id < PAGE_INIT_NETWORK || id > PAGE_INSTALL))
        SetHeaderTitle(wxString());
    wxWindow* current = m_notebook->GetCurrentPage();
    // Pages based on HDKPageBase prepare themselves through PageShown, and keyboard pages put the
    // focus on their start. Any other page gets nothing.
    if (auto* page = wxDynamicCast(current, HDKPageBase))
        page->PageShown();
    else if (auto* keys = dynamic_cast<KeyboardPage*>(current))
        keys->FocusStart(); // the older install pages
}

void HPTGUI::ConnectReports(bool connect)
{
    HPTController& controller = g_App->m_controller;
    // On the way out only what still points at this frame's pages is cleared.
    auto link = [connect](auto*& slot, auto* page) {
        if (connect)
            slot = page;
        else if (slot == page)
            slot = nullptr;
    };
    link(controller.m_initNetworkPage, m_initNetworkDlg);
    link(controller.m_installPage, m_installDlg);
    link(controller.m_topologyPage, m_topologyDlg);
    link(controller.m_checkNetPage, m_checkNetPage);
    link(controller.m_goSetupPage, m_goSetupPage);
    link(controller.m_devicePage, m_mainDlg);
    link(controller.m_configPage, m_configDlg);
}
