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

#include "HPTAppBase.h"
#include "HPTController.h"
#include "NAS.h"
#include "PageId.h"
#include "Painting.h"
#include "Palette.h"
#include "Pictures.h"

wxBEGIN_EVENT_TABLE(HDKTopologyDlg, HDKPageBase)
    EVT_BUTTON(ID_WIRED_PREV, HDKTopologyDlg::OnWiredPrev)
    EVT_BUTTON(ID_WIRED_NEXT, HDKTopologyDlg::OnWiredNext)
    EVT_BUTTON(ID_WIRELESS_PREV, HDKTopologyDlg::OnWirelessPrev)
    EVT_BUTTON(ID_WIRELESS_NEXT, HDKTopologyDlg::OnWirelessNext)
    EVT_BUTTON(ID_TOPOLOGY_REFRESH, HDKTopologyDlg::OnRefresh)
wxEND_EVENT_TABLE()

namespace {

int SlotX(int k)
{
    return 233 + 110 * k;
}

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
    const struct
    {
        wxBitmapButton** button;
        int id;
        wxPoint position;
        const char* picture;
        const char* hover;
    } arrows[] = {
        {&m_wiredPrev, ID_WIRED_PREV, wxPoint(680, 177), "resource/btn_shiftleft.png",
         "resource/btn_shiftleft_on.png"},
        {&m_wiredNext, ID_WIRED_NEXT, wxPoint(698, 177), "resource/btn_shiftright.png",
         "resource/btn_shiftright_on.png"},
        {&m_wirelessPrev, ID_WIRELESS_PREV, wxPoint(680, 292), "resource/btn_shiftleft.png",
         "resource/btn_shiftleft_on.png"},
        {&m_wirelessNext, ID_WIRELESS_NEXT, wxPoint(698, 292), "resource/btn_shiftright.png",
         "resource/btn_shiftright_on.png"},
    };
    for (const auto& arrow : arrows) {
        *arrow.button =
            CreatePictureButton(this, arrow.id, arrow.position, arrow.picture, arrow.hover);
        ShowArrow(*arrow.button, false);
    }

    m_wiredSlotPicture = LoadPicture("resource/blank.png");
    m_wirelessSlotPicture = LoadPicture("resource/blank_wireless.png");
    m_wirelessBadge = LoadPicture("resource/i_wireless.png");

    for (int k = 0; k < SLOTS; ++k) {
        m_wiredOccupied[k] = false;
        m_wiredButtons[k] = new wxButton(this, ID_WIRED_SLOT + k, wxEmptyString,
                                         wxPoint(SlotX(k), 218), wxSize(92, 27), 0);
        m_wiredButtons[k]->Hide();
        m_wiredButtons[k]->Bind(wxEVT_BUTTON, &HDKTopologyDlg::OnDeviceClick, this);
        m_wirelessOccupied[k] = false;
        m_wirelessButtons[k] = new wxButton(this, ID_WIRELESS_SLOT + k, wxEmptyString,
                                            wxPoint(SlotX(k), 341), wxSize(92, 27), 0);
        m_wirelessButtons[k]->Hide();
        m_wirelessButtons[k]->Bind(wxEVT_BUTTON, &HDKTopologyDlg::OnDeviceClick, this);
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
    UpdateRow(false);
    UpdateRow(true);
    ShowArrow(m_wiredPrev, m_wiredPage > 0);
    ShowArrow(m_wiredNext, m_wiredPage < m_wiredPageCount - 1);
    ShowArrow(m_wirelessPrev, m_wirelessPage > 0);
    ShowArrow(m_wirelessNext, m_wirelessPage < m_wirelessPageCount - 1);
}

void HDKTopologyDlg::UpdateRow(bool wireless)
{
    NASHashMap& map =
        wireless ? g_App->m_controller.m_wirelessDevices : g_App->m_controller.m_wiredDevices;
    int& count = wireless ? m_wirelessCount : m_wiredCount;
    int& pageCount = wireless ? m_wirelessPageCount : m_wiredPageCount;
    const int page = wireless ? m_wirelessPage : m_wiredPage;
    count = int(map.size());
    pageCount = (count + SLOTS - 1) / SLOTS;
    const int first = page * SLOTS;
    const int last = std::min(page * SLOTS + SLOTS - 1, count - 1);

    for (int k = 0; k < SLOTS; ++k) {
        (wireless ? m_wirelessOccupied : m_wiredOccupied)[k] = false;
        (wireless ? m_wirelessSlots : m_wiredSlots)[k] = nullptr;
        (wireless ? m_wirelessButtons : m_wiredButtons)[k]->Hide();
        Refresh();
    }
    // The map keeps the order in which devices first answered, so a device keeps its
    // slot from one discovery to the next.
    int number = 0;
    for (NAS* record : map) {
        if (number > last)
            break;
        if (number >= first) {
            if (wireless)
                SetWirelessSlot(record, number - first);
            else
                SetWiredSlot(record, number - first);
        }
        ++number;
    }
}

void HDKTopologyDlg::SetWiredSlot(NAS* device, int k)
{
    wxString info;
    device->GetInfoText(info);
    m_wiredOccupied[k] = true;
    m_wiredSlots[k] = device;
    m_wiredButtons[k]->SetLabel(ShortenLabel(device->GetHostname()));
    m_wiredButtons[k]->SetToolTip(info);
    m_wiredButtons[k]->Show();
    Refresh();
}

void HDKTopologyDlg::SetWirelessSlot(NAS* device, int k)
{
    wxString info;
    device->GetInfoText(info);
    m_wirelessOccupied[k] = true;
    m_wirelessSlots[k] = device;
    m_wirelessButtons[k]->SetLabel(ShortenLabel(device->GetHostname()));
    m_wirelessButtons[k]->SetToolTip(info);
    m_wirelessButtons[k]->Show();
    Refresh();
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

    for (int k = 0; k < SLOTS; ++k) {
        const int x = SlotX(k);
        if (m_wiredSlotPicture.IsOk())
            dc.DrawBitmap(m_wiredSlotPicture, x, 148, true);
        if (m_wiredOccupied[k] && m_wiredSlots[k]) {
            const wxColour colour = GetStatusColour(m_wiredSlots[k]->m_status);
            dc.SetPen(wxPen(colour, 1, wxPENSTYLE_SOLID));
            dc.SetBrush(wxBrush(colour, wxBRUSHSTYLE_SOLID));
            dc.DrawRectangle(x + 42, 122, 6, 41);
            const wxBitmap& model = GetModelBitmap(m_wiredSlots[k]);
            if (model.IsOk())
                dc.DrawBitmap(model, x, 148, false);
        }
    }
    for (int k = 0; k < SLOTS; ++k) {
        const int x = SlotX(k);
        if (m_wirelessSlotPicture.IsOk())
            dc.DrawBitmap(m_wirelessSlotPicture, x, 266, true);
        if (m_wirelessOccupied[k] && m_wirelessSlots[k]) {
            const wxBitmap& model = GetModelBitmap(m_wirelessSlots[k]);
            if (model.IsOk())
                dc.DrawBitmap(model, x, 266, true);
            if (m_wirelessBadge.IsOk())
                dc.DrawBitmap(m_wirelessBadge, x + 67, 276, true);
        }
    }
}

void HDKTopologyDlg::DrawTitle(wxString title)
{
    // Unlike the other pages: no model id, the stored title stays, and the band is its own.
    DrawTitleOnCopy(this, m_paintDC, m_background, title, wxPoint(28, 17), wxRect(20, 14, 570, 24));
}

void HDKTopologyDlg::OnWiredPrev(wxCommandEvent&)
{
    if (m_wiredPage > 0)
        --m_wiredPage;
    UpdateDeviceSlots();
}

void HDKTopologyDlg::OnWiredNext(wxCommandEvent&)
{
    if (m_wiredPage < m_wiredPageCount - 1)
        ++m_wiredPage;
    UpdateDeviceSlots();
}

void HDKTopologyDlg::OnWirelessPrev(wxCommandEvent&)
{
    if (m_wirelessPage > 0)
        --m_wirelessPage;
    UpdateDeviceSlots();
}

void HDKTopologyDlg::OnWirelessNext(wxCommandEvent&)
{
    if (m_wirelessPage < m_wirelessPageCount - 1)
        ++m_wirelessPage;
    UpdateDeviceSlots();
}

void HDKTopologyDlg::OnRefresh(wxCommandEvent&)
{
    m_refresh->Disable();
    m_wiredPage = 0;
    m_wirelessPage = 0;
    ShowArrow(m_wiredPrev, false);
    ShowArrow(m_wiredNext, false);
    ShowArrow(m_wirelessPrev, false);
    ShowArrow(m_wirelessNext, false);
    StartDiscovery();
    m_refresh->Enable();
}

void HDKTopologyDlg::OnDeviceClick(wxCommandEvent& event)
{
    const int id = event.GetId();
    wxLogMessage("evtID = %d", id);
    HPTController& controller = g_App->m_controller;
    if (id >= ID_WIRELESS_SLOT) {
        const int k = id - ID_WIRELESS_SLOT;
        controller.SetSelected(m_wirelessSlots[k]);
        wxLogMessage("Click wireless index=%d", k);
    } else {
        const int k = id - ID_WIRED_SLOT;
        controller.SetSelected(m_wiredSlots[k]);
        wxLogMessage("Click wired index=%d", k);
    }
    SelectPage(PAGE_MAIN);
}
