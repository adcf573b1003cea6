// Device page: layouts for older and newer models, the device details and the wait for them.
#include "HDKMainDlg.h"

#include <wx/bmpbuttn.h>
#include <wx/dcmemory.h>
#include "HDKGauge.h"
#include <wx/intl.h>

#include <cmath>

#include "DiskLayout.h"
#include "HPTAppBase.h"
#include "PageFont.h"
#include "HPTController.h"
#include "NAS.h"
#include "OlderModels.h"
#include "PageId.h"
#include "Palette.h"
#include "Pictures.h"
#include "SharedTables.h"

// Routes the eight button IDs to their handlers in HDKMainDlgActions.cpp and the page's one-second
// wait timer to OnTimer. The IDs are the enum values declared with the class.
wxBEGIN_EVENT_TABLE(HDKMainDlg, HDKPageBase)
    EVT_BUTTON(ID_MAIN_XFERRY, HDKMainDlg::OnButtonXFerry)
    EVT_BUTTON(ID_MAIN_MEDIA, HDKMainDlg::OnButtonMedia)
    EVT_BUTTON(ID_MAIN_DRIVE, HDKMainDlg::OnButtonDrive)
    EVT_BUTTON(ID_MAIN_DIRECTORY, HDKMainDlg::OnButtonDirectory)
    EVT_BUTTON(ID_MAIN_MANAGE, HDKMainDlg::OnButtonManage)
    EVT_BUTTON(ID_MAIN_WIZARD, HDKMainDlg::OnButtonWizard)
    EVT_BUTTON(ID_MAIN_DISCOVERY, HDKMainDlg::OnButtonDiscovery)
    EVT_BUTTON(ID_MAIN_CONFIG, HDKMainDlg::OnButtonConfig)
    EVT_TIMER(ID_MAIN_TIMER, HDKMainDlg::OnTimer)
wxEND_EVENT_TABLE()

namespace {

// Ticks without the device's details before the page reports it down.
constexpr int DETAILS_TICK_LIMIT = 30;

// The part of the info panel the device details are copied from.
const wxSize INFO_PANEL_SIZE(210, 270);

// A size text in kilobytes as gigabytes; a leading number is taken, anything else is 0.
double SizeInGB(const wxString& kilobytes)
{
    // 1048576 is 1024 × 1024, the kilobytes in a gigabyte: a text of "5242880" becomes 5.0 and
    // "1572864" becomes 1.5.
    const double value = LeadingNumber(kilobytes) / 1048576.0;
    // Devices have been seen to report garbage: never let it reach the gauge.
    if (!std::isfinite(value) || value < 0)
        return 0;
    return value;
}

} // namespace

// The timer is tied to this page with ID_MAIN_TIMER, so its ticks reach OnTimer through the event
// table. Only DrawDeviceInfo starts it, and only while the details are missing.
HDKMainDlg::HDKMainDlg(wxWindow* parent)
    : HDKPageBase(parent, ID_MAIN_PAGE), m_timer(this, ID_MAIN_TIMER)
{
    HidePageButtons();

    // A picture that fails to load is left invalid. Every draw checks IsOk first, so the page is
    // drawn without that picture instead of failing.
    m_info = LoadPicture("resource/info_bg.png");
    m_statusOK = LoadPicture("resource/status_ok.png");
    m_statusOther = LoadPicture("resource/status_initialize.png");

    // These starting places are the newer-model layout. LayoutButtons moves or hides the buttons
    // for the selected device on every show and paint. The discovery button is not in that layout
    // and keeps this place for every model.
    m_xferry = CreatePictureButton(this, ID_MAIN_XFERRY, wxPoint(261, 63), "resource/t_xferry.png",
                                   "resource/t_xferry_on.png");
    m_media = CreatePictureButton(this, ID_MAIN_MEDIA, wxPoint(506, 63), "resource/t_tunes.png",
                                  "resource/t_tunes_on.png");
    m_drive = CreatePictureButton(this, ID_MAIN_DRIVE, wxPoint(261, 158), "resource/t_drive.png",
                                  "resource/t_drive_on.png");
    m_directory = CreatePictureButton(this, ID_MAIN_DIRECTORY, wxPoint(506, 158),
                                      "resource/t_directory.png", "resource/t_directory_on.png");
    m_manage = CreatePictureButton(this, ID_MAIN_MANAGE, wxPoint(261, 242), "resource/t_manage.png",
                                   "resource/t_manage_on.png");
    m_wizard = CreatePictureButton(this, ID_MAIN_WIZARD, wxPoint(506, 242), "resource/t_wizard.png",
                                   "resource/t_wizard_on.png");
    m_config = CreatePictureButton(this, ID_MAIN_CONFIG, wxPoint(506, 315), "resource/t_config.png",
                                   "resource/t_config_on.png");
    m_discovery =
        CreatePictureButton(this, ID_MAIN_DISCOVERY, wxPoint(30, 330), "resource/btn_discovery.png",
                            "resource/btn_discovery_on.png");
    // The gauge's range of 100 matches CapacityPercent, whose result is clamped to 0 to 100.
    m_gauge = new HDKGauge(this, wxID_ANY, 100, wxPoint(37, 203), wxSize(176, 14));
    m_gauge->SetValue(0);

    // The page starts in the waiting state, with the tick count at zero and all function buttons
    // enabled.
    ResetButtons();
}

HDKMainDlg::~HDKMainDlg()
{
    // Stops the wait so that no tick arrives for a page that is being destroyed.
    m_timer.Stop();
}

void HDKMainDlg::OnPageShown()
{
    // Clears an earlier "Down", so a page shown again gets its buttons back and a fresh 30-tick
    // wait. The layout is then chosen for the device selected now.
    ResetButtons();
    LayoutButtons();
}

NAS& HDKMainDlg::Selected() const
{
    // Nothing is cached here: every query reads the application's current selection, so the page
    // follows whichever device is selected at the moment of the call.
    return g_App->Selected();
}

bool HDKMainDlg::OpenOlderInstall()
{
    NAS& selected = Selected();
    // Both conditions must hold: the model text equals "HDX310" exactly and the record is still
    // uninitialised. Otherwise the caller goes on with its normal action.
    if (selected.GetModelID() != "HDX310" || selected.m_status != NAS_UNINITIALIZED)
        return false;
    g_App->OpenOlderInstall(&selected);
    return true;
}

bool HDKMainDlg::SelectedIsOlder() const
{
    const NAS& selected = Selected();
    return IsOlderModelID(selected.GetModelID());
}

void HDKMainDlg::EnableFunctionButtons(bool enable)
{
    // The discovery button is left out, so the topology page stays reachable while the device is
    // shown down.
    for (wxBitmapButton* button :
         {m_xferry, m_media, m_drive, m_directory, m_manage, m_wizard, m_config})
        button->Enable(enable);
}

void HDKMainDlg::ResetButtons()
{
    // This clears the counters and re-enables the buttons but does not stop a running timer, so a
    // wait already under way goes on counting from zero.
    m_ticks = 0;
    m_down = false;
    EnableFunctionButtons(true);
}

void HDKMainDlg::LayoutButtons()
{
    // Two columns for the newer models, one for the older ones; a button without a place is
    // hidden. A wireless device has no configuration button.
    const wxPoint hidden = wxDefaultPosition;
    // Only the newer layout hides the configuration button for a wireless device. The older layout
    // gives it a place whatever the wireless flag says.
    const wxPoint config = Selected().m_isWireless ? hidden : wxPoint(506, 315);
    const struct
    {
        wxBitmapButton* button;
        wxPoint newer;
        wxPoint older;
    } places[] = {
        {m_xferry, wxPoint(261, 63), hidden},
        {m_media, wxPoint(506, 63), hidden},
        {m_drive, wxPoint(261, 158), wxPoint(261, 63)},
        {m_directory, wxPoint(506, 158), wxPoint(261, 138)},
        {m_manage, wxPoint(261, 242), wxPoint(261, 213)},
        {m_wizard, wxPoint(506, 242), hidden},
        {m_config, config, wxPoint(261, 288)},
    };
    const bool older = SelectedIsOlder();
    for (const auto& place : places) {
        const wxPoint at = older ? place.older : place.newer;
        // wxDefaultPosition, (-1, -1), marks "no place", and such a button is hidden instead of
        // moved. On an older model this hides xFerry, media and wizard.
        if (at == hidden) {
            place.button->Hide();
            continue;
        }
        place.button->SetPosition(at);
        place.button->Show();
    }
}

const wxBitmap& HDKMainDlg::GetModelBitmap(const NAS* device) const
{
    return m_models.For(device);
}

void HDKMainDlg::DrawDescriptions(bool older, bool wireless)
{
    const wxFont font = PageFont(10);
    const wxColour black = *wxBLACK;
    // The feature texts are marked for the catalog in the shared table; translated here.
    auto feature = [](int k) { return wxGetTranslation(g_FeatureDescriptions[k]); };
    // The newer layout puts each text under its button in two 220-pixel columns. The older one
    // stacks four texts in one 400-pixel column, 75 pixels apart, to match the one-column buttons.
    // In the newer layout the second wizard text sits under the configuration button, so it is
    // drawn only where that button shows.
    if (!older) {
        DrawTextInRect(feature(0), wxRect(261, 133, 220, 70), font, black);
        DrawTextInRect(feature(1), wxRect(506, 133, 220, 70), font, black);
        DrawTextInRect(feature(2), wxRect(261, 228, 220, 83), font, black);
        DrawTextInRect(feature(3), wxRect(506, 228, 220, 83), font, black);
        DrawTextInRect(feature(4), wxRect(261, 312, 220, 83), font, black);
        DrawTextInRect(g_WizardTypeDescriptions[0], wxRect(506, 312, 220, 83), font, black);
        if (!wireless)
            DrawTextInRect(g_WizardTypeDescriptions[1], wxRect(506, 385, 220, 83), font, black);
    } else {
        DrawTextInRect(feature(2), wxRect(261, 132, 400, 83), font, black);
        DrawTextInRect(feature(3), wxRect(261, 207, 400, 83), font, black);
        DrawTextInRect(feature(4), wxRect(261, 282, 400, 83), font, black);
        DrawTextInRect(g_WizardTypeDescriptions[1], wxRect(261, 357, 400, 83), font, black);
    }
}

void HDKMainDlg::PaintPage(wxDC& dc)
{
    // The device page has no title band texts: its own background, picture and details.
    if (m_background.IsOk())
        dc.DrawBitmap(m_background, 0, 0, true);
    if (m_info.IsOk())
        dc.DrawBitmap(m_info, 22, 54, true);
    // Descriptions, layout and details are redone on every paint, so a change of the selected
    // device shows at the next paint with no other call.
    const NAS& selected = Selected();
    DrawDescriptions(SelectedIsOlder(), selected.m_isWireless);
    LayoutButtons();
    DrawDeviceInfo();
}

int HDKMainDlg::CapacityPercent(const wxString& totalKB, const wxString& usedKB, double* usedGB,
                                double* totalGB)
{
    const double total = SizeInGB(totalKB);
    double used = SizeInGB(usedKB);
    // A used size above the total is cut down to the total, so the text never reads more used than
    // there is. For example, 12 GB used of 10 GB becomes 10 / 10 and 100 percent.
    if (used > total)
        used = total;
    int percent = 0;
    // Below 1 GB the gauge stays at 0 (the integer part of the total is 0); compared as a
    // double, since a huge total does not fit an int.
    if (total >= 1.0)
        percent = int(used * 100 / total);
    // For example, a total of 10485760 KB and 2621440 KB used give 10 and 2.5 GB, and int(250 /
    // 10) = 25. The clamp keeps any result inside the gauge's range.
    percent = std::max(0, std::min(100, percent));
    // Either output pointer may be null when only the percentage is wanted.
    if (usedGB)
        *usedGB = used;
    if (totalGB)
        *totalGB = total;
    return percent;
}

void HDKMainDlg::DrawDeviceInfo()
{
    const NAS& selected = Selected();
    // Everything is drawn on a fresh canvas rather than on the page, then copied over in two
    // pieces. The model picture is centred on the canvas point (104, 79).
    wxBitmap canvas = InfoCanvas();
    wxMemoryDC memory(canvas);

    const wxBitmap& model = GetModelBitmap(&selected);
    if (model.IsOk())
        memory.DrawBitmap(model, 104 - model.GetWidth() / 2, 79 - model.GetHeight() / 2, true);

    memory.SetFont(Palette::InfoFont());
    memory.SetTextForeground(*wxBLACK);

    // Older models show no capacity: the gauge is hidden and m_capacityText keeps whatever it last
    // held.
    if (!IsOlderModelID(selected.GetModelID())) {
        double used = 0, total = 0;
        m_gauge->SetValue(CapacityPercent(selected.GetTotalVolSize(), selected.GetTotalUsedSize(),
                                          &used, &total));
        m_capacityText = wxString::Format("%.2lf / %.2lf GB", used, total);
        memory.DrawText(m_capacityText, 17, 157);
        m_gauge->Show();
    } else {
        m_gauge->Hide();
    }

    memory.DrawText(_("Name:"), 8, 190);
    memory.DrawText(_("Firmware:"), 8, 208);
    memory.DrawText(_("IP address:"), 8, 226);
    memory.DrawText(_("Status:"), 8, 244);

    const wxColour& valueColour = Palette::VALUE_BLUE;
    // Down takes precedence over loading and details. Once OnTimer sets it, the page shows N/A
    // until ResetButtons clears it, even if details arrive later.
    if (m_down) {
        memory.SetTextForeground(valueColour);
        memory.DrawText(_("N/A"), 90, 190);
        memory.DrawText(_("N/A"), 90, 208);
        memory.DrawText(_("N/A"), 90, 226);
        memory.SetTextForeground(Palette::STATUS_RED);
        memory.DrawText(_("Down"), 90, 244);
        // The buttons stay disabled until ResetButtons runs, which OnPageShown calls.
        EnableFunctionButtons(false);
    } else if (selected.GetHostname().empty()) {
        // Repeated paints during the wait do not restart the timer, so the tick count keeps
        // running across them.
        if (!m_timer.IsRunning())
            m_timer.Start(1000, wxTIMER_CONTINUOUS);
        memory.SetTextForeground(valueColour);
        for (int y : {190, 208, 226, 244})
            memory.DrawText(_("Loading ..."), 90, y);
    } else {
        memory.SetTextForeground(valueColour);
        memory.DrawText(selected.GetHostname(), 90, 190);
        memory.DrawText(selected.GetFirmwareVersion(), 90, 208);
        memory.DrawText(selected.GetWebHost(), 90, 226);
        // Only NAS_ONLINE gets the OK picture and green. Every other status gets the other picture
        // and red, with the record's status text beside it.
        if (selected.m_status == NAS_ONLINE) {
            if (m_statusOK.IsOk())
                memory.DrawBitmap(m_statusOK, 90, 241, true);
            memory.SetTextForeground(Palette::STATUS_GREEN);
        } else {
            if (m_statusOther.IsOk())
                memory.DrawBitmap(m_statusOther, 90, 241, true);
            memory.SetTextForeground(Palette::STATUS_RED);
        }
        memory.DrawText(selected.GetStatusText(), 110, 244);
    }

    // The two blits take the picture area and the text area of the canvas. Both land inside the
    // rectangle refreshed below, which spans x 30 to 225 and y 61 to 327 (217 + 110).
    auto copy = [&](wxDC& screen) {
        screen.Blit(30, 61, 191, 137, &memory, 8, 9, wxCOPY);
        screen.Blit(30, 217, 195, 110, &memory, 7, 155, wxCOPY);
    };
    // During a paint the pieces are copied straight to its DC. Otherwise only that rectangle is
    // invalidated, without erasing, so the next paint draws it.
    if (m_paintDC)
        copy(*m_paintDC);
    else
        RefreshRect(wxRect(30, 61, 195, 266), false);
}

wxBitmap HDKMainDlg::InfoCanvas() const
{
    // A copy of its own: the stored info picture is never drawn on.
    if (m_info.IsOk())
        return m_info.GetSubBitmap(wxRect(wxPoint(0, 0), m_info.GetSize()));
    // Without the picture the details (and "Down") are drawn on the page background that
    // the panel would cover, or on white.
    const wxRect panel(wxPoint(22, 54), INFO_PANEL_SIZE);
    // The background piece is used only when the whole 210 × 270 panel at (22, 54) lies inside the
    // background. A smaller background falls through to white.
    if (m_background.IsOk() && wxRect(m_background.GetSize()).Contains(panel))
        return m_background.GetSubBitmap(panel);
    wxBitmap blank(INFO_PANEL_SIZE);
    wxMemoryDC memory(blank);
    memory.SetBackground(*wxWHITE_BRUSH);
    memory.Clear();
    // Detaches the bitmap from the memory DC before returning it, as wxWidgets requires before a
    // bitmap is used elsewhere.
    memory.SelectObject(wxNullBitmap);
    return blank;
}

void HDKMainDlg::OnTimer(wxTimerEvent&)
{
    const NAS& selected = Selected();
    if (!selected.GetHostname().empty()) {
        // The controller's repaint on the reply shows the details.
        m_timer.Stop();
        m_down = false;
        return;
    }
    // The check is "more than", and ticks start at 0, so the 31st tick marks the device down,
    // about 31 seconds after the timer starts. Refresh then draws N/A and Down and disables the
    // buttons.
    if (++m_ticks > DETAILS_TICK_LIMIT) {
        m_timer.Stop();
        m_down = true;
        Refresh();
    }
}

void HDKMainDlg::RepaintDevicePage()
{
    // Erases and repaints the whole page, so DrawDeviceInfo runs again with the answered record.
    Refresh(true, nullptr);
}
