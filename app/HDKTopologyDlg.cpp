// Network picture page: fills its device slots from the controller's maps, four a row at a time.
#include "HDKTopologyDlg.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/utils.h>

#include <algorithm>

#include "ContestWarning.h"
#include "HPTAppBase.h"
#include "HPTController.h"
#include "NAS.h"
#include "PageId.h"
#include "Painting.h"
#include "Palette.h"
#include "Pictures.h"

wxBEGIN_EVENT_TABLE(HDKTopologyDlg, HDKPageBase)
    EVT_BUTTON(ID_WIRED_PREV, HDKTopologyDlg::OnPaging)
    EVT_BUTTON(ID_WIRED_NEXT, HDKTopologyDlg::OnPaging)
    EVT_BUTTON(ID_WIRELESS_PREV, HDKTopologyDlg::OnPaging)
    EVT_BUTTON(ID_WIRELESS_NEXT, HDKTopologyDlg::OnPaging)
    EVT_BUTTON(ID_TOPOLOGY_REFRESH, HDKTopologyDlg::OnRefresh)
wxEND_EVENT_TABLE()

namespace {

int SlotX(int k)
{
    return 233 + 110 * k;
}

// Where each row stands and what it shows, by HDKTopologyDlg::RowKind.
const struct RowLayout
{
    const char* name; // in the log
    NASHashMap HPTController::*devices;
    int prevId;
    int nextId;
    int firstSlotId;
    int arrowY;
    int buttonY;
    int slotY;
    const char* slotPicture;
} ROW_LAYOUT[2] = {
    {"wired", &HPTController::m_wiredDevices, ID_WIRED_PREV, ID_WIRED_NEXT, ID_WIRED_SLOT, 177, 218,
     148, "resource/blank.png"},
    {"wireless", &HPTController::m_wirelessDevices, ID_WIRELESS_PREV, ID_WIRELESS_NEXT,
     ID_WIRELESS_SLOT, 292, 341, 266, "resource/blank_wireless.png"},
};

} // namespace

HDKTopologyDlg::HDKTopologyDlg(wxWindow* parent) : HDKPageBase(parent, ID_TOPOLOGY_PAGE)
{
    HidePageButtons();
    m_title = _("NAS Discovery");
    m_description = _("The following picture shows the NAS in the network. You can diagnose "
                      "the NAS connection status and choose one NAS to get related information "
                      "or do some further settings.");

    m_network = LoadPicture("resource/topology_bg.png");
    m_refresh = CreatePictureButton(this, ID_TOPOLOGY_REFRESH, wxPoint(647, 84),
                                    "resource/btn_refresh.png", "resource/btn_refresh_on.png");
    for (SlotRow& row : m_rows) {
        const RowLayout& layout = ROW_LAYOUT[row.kind];
        row.prev =
            CreatePictureButton(this, layout.prevId, wxPoint(680, layout.arrowY),
                                "resource/btn_shiftleft.png", "resource/btn_shiftleft_on.png");
        row.next =
            CreatePictureButton(this, layout.nextId, wxPoint(698, layout.arrowY),
                                "resource/btn_shiftright.png", "resource/btn_shiftright_on.png");
        ShowArrow(row.prev, false);
        ShowArrow(row.next, false);
        m_slotPictures[row.kind] = LoadPicture(layout.slotPicture);
    }
    m_wirelessBadge = LoadPicture("resource/i_wireless.png");

    // Slot by slot, a wired button then a wireless one: the order the keyboard visits them.
    for (int k = 0; k < SLOTS; ++k) {
        for (SlotRow& row : m_rows) {
            const RowLayout& layout = ROW_LAYOUT[row.kind];
            row.buttons[k] = new wxButton(this, layout.firstSlotId + k, wxEmptyString,
                                          wxPoint(SlotX(k), layout.buttonY), wxSize(92, 27), 0);
            row.buttons[k]->Hide();
            row.buttons[k]->Bind(wxEVT_BUTTON, &HDKTopologyDlg::OnDeviceClick, this);
        }
    }
}

HDKTopologyDlg::~HDKTopologyDlg() = default;

void HDKTopologyDlg::OnPageShown()
{
    StartDiscovery();
}

void HDKTopologyDlg::StartDiscovery()
{
    HPTController& controller = g_App->m_controller;
    // What the adapters were at the last look says nothing about now: a link that was down
    // at the last Refresh may be back.
    controller.RefreshNetwork();
    for (const NICInfo& nic : controller.m_nics) {
        if (nic.GetIP() != "0.0.0.0") {
            controller.SendDiscover();
            return;
        }
    }
}

void HDKTopologyDlg::ShowArrow(wxBitmapButton* arrow, bool show)
{
    arrow->Enable(show);
    arrow->Show(show);
}

void HDKTopologyDlg::UpdateDeviceSlots()
{
    for (SlotRow& row : m_rows) {
        UpdateRow(row);
        ShowArrow(row.prev, row.page > 0);
        ShowArrow(row.next, row.page < row.pageCount - 1);
    }
    Refresh();
}

void HDKTopologyDlg::UpdateRow(SlotRow& row)
{
    NASHashMap& map = g_App->m_controller.*ROW_LAYOUT[row.kind].devices;
    row.pageCount = (int(map.size()) + SLOTS - 1) / SLOTS;
    // The map keeps the order in which devices first answered, so a device keeps its
    // slot from one discovery to the next. A button is touched only where what it shows
    // changes: the rows are rebuilt for every reply, and hiding, relabelling and showing
    // every button each time made a burst of replies take several times as long.
    for (int k = 0; k < SLOTS; ++k) {
        const size_t position = size_t(row.page) * SLOTS + size_t(k);
        NAS* record = position < map.size() ? &map.At(position) : nullptr;
        wxButton* button = row.buttons[k];
        row.devices[k] = record;
        if (record == nullptr) {
            button->Hide();
            continue;
        }
        wxString info;
        record->GetInfoText(info);
        const wxString label = ShortenLabel(record->GetHostname());
        if (button->GetLabel() != label)
            button->SetLabel(label);
        if (button->GetToolTipText() != info)
            button->SetToolTip(info);
        button->Show();
    }
}

wxString HDKTopologyDlg::ShortenLabel(const wxString& name)
{
    if (name.length() < 10)
        return name;
    return name.Left(8) + "...";
}

wxColour HDKTopologyDlg::GetStatusColour(int status)
{
    if (status == NAS_ONLINE)
        return Palette::SLOT_ONLINE;
    return Palette::SLOT_OTHER;
}

const wxBitmap& HDKTopologyDlg::GetModelBitmap(const NAS* device) const
{
    return m_models.For(device);
}

void HDKTopologyDlg::PaintPage(wxDC& dc)
{
    // Background, title and description first.
    HDKPageBase::PaintPage(dc);
    if (m_network.IsOk())
        dc.DrawBitmap(m_network, 65, 97, true);
    // The row labels stand left of the first slot: the page face, made smaller where a
    // label (or its translation) would run under the slot pictures.
    const wxString wired = _("Wired");
    const wxString wireless = _("Wireless");
    const int labelRoom = SlotX(0) - 179 - 5;
    const wxFont defaultFont =
        PageFont((dc.GetFont().IsOk() ? dc.GetFont() : *wxNORMAL_FONT).GetPointSize());
    wxFont labelFont = defaultFont;
    for (int size = labelFont.GetPointSize(); size > 6; --size) {
        labelFont.SetPointSize(size);
        dc.SetFont(labelFont);
        if (dc.GetTextExtent(wired).x <= labelRoom && dc.GetTextExtent(wireless).x <= labelRoom)
            break;
    }
    dc.DrawText(wired, 179, 98);
    dc.DrawText(wireless, 179, 305);
    dc.SetFont(defaultFont);
    const wxString pcName = wxGetHostName();
    dc.DrawText(pcName, 104 - 7 * (int(pcName.length()) / 2), 346);
    DrawTitle(m_title);

    for (const SlotRow& row : m_rows)
        PaintRow(dc, row);
}

void HDKTopologyDlg::PaintRow(wxDC& dc, const SlotRow& row)
{
    const wxBitmap& slot = m_slotPictures[row.kind];
    const int y = ROW_LAYOUT[row.kind].slotY;
    for (int k = 0; k < SLOTS; ++k) {
        const int x = SlotX(k);
        if (slot.IsOk())
            dc.DrawBitmap(slot, x, y, true);
        const NAS* device = row.devices[k];
        if (device == nullptr)
            continue;
        const wxBitmap& model = GetModelBitmap(device);
        if (row.kind == WIRED) {
            // The status bar on the line above the slot; the model covers its slot whole.
            const wxColour colour = GetStatusColour(device->m_status);
            dc.SetPen(wxPen(colour, 1, wxPENSTYLE_SOLID));
            dc.SetBrush(wxBrush(colour, wxBRUSHSTYLE_SOLID));
            dc.DrawRectangle(x + 42, 122, 6, 41);
            if (model.IsOk())
                dc.DrawBitmap(model, x, y, false);
        } else {
            if (model.IsOk())
                dc.DrawBitmap(model, x, y, true);
            if (m_wirelessBadge.IsOk())
                dc.DrawBitmap(m_wirelessBadge, x + 67, y + 10, true);
        }
    }
}

void HDKTopologyDlg::DrawTitle(wxString title)
{
    // Unlike the other pages: no model id, the stored title stays, and the band is its own.
    DrawTitleOnCopy(this, m_paintDC, m_background, title, wxPoint(28, 17), wxRect(20, 14, 570, 24));
}

void HDKTopologyDlg::OnPaging(wxCommandEvent& event)
{
    for (SlotRow& row : m_rows) {
        const RowLayout& layout = ROW_LAYOUT[row.kind];
        if (event.GetId() == layout.prevId && row.page > 0)
            --row.page;
        if (event.GetId() == layout.nextId && row.page < row.pageCount - 1)
            ++row.page;
    }
    UpdateDeviceSlots();
}

void HDKTopologyDlg::OnRefresh(wxCommandEvent&)
{
    m_refresh->Disable();
    for (SlotRow& row : m_rows) {
        row.page = 0;
        ShowArrow(row.prev, false);
        ShowArrow(row.next, false);
    }
    StartDiscovery();
    m_refresh->Enable();
}

void HDKTopologyDlg::OnDeviceClick(wxCommandEvent& event)
{
    const int id = event.GetId();
    wxLogMessage("evtID = %d", id);
    for (const SlotRow& row : m_rows) {
        const RowLayout& layout = ROW_LAYOUT[row.kind];
        const int k = id - layout.firstSlotId;
        if (k < 0 || k >= SLOTS)
            continue;
        g_App->m_controller.SetSelected(row.devices[k]);
        wxLogMessage("Click %s index=%d", layout.name, k);
    }
    WarnIfContested(this);
    SelectPage(PAGE_MAIN);
}
