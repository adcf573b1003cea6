// The network picture page: the PC, and rows of wired and wireless device slots.
#pragma once

#include "ModelPictures.h"

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/string.h>

#include "HDKPageBase.h"
#include "TopologyPageReport.h"

class NAS;
class wxBitmapButton;
class wxButton;

enum {
    ID_WIRED_PREV = 7681,
    ID_WIRED_NEXT = 7682,
    ID_WIRELESS_PREV = 7683,
    ID_WIRELESS_NEXT = 7684,
    ID_TOPOLOGY_REFRESH = 7685,
    ID_WIRED_SLOT = 7686,   // 7686 to 7689
    ID_WIRELESS_SLOT = 7691 // 7691 to 7694
};

// Slots point into the controller's device maps (records keep their address there),
// so every paint shows the record's current status and model.
class HDKTopologyDlg : public HDKPageBase, public TopologyPageReport
{
public:
    static constexpr int SLOTS = 4;
    enum RowKind { WIRED, WIRELESS };

    // One row of device slots: the buttons under the slots, the records they show (null
    // where a slot is empty) and the row's paging through its devices.
    struct SlotRow
    {
        RowKind kind;
        wxBitmapButton* prev = nullptr;
        wxBitmapButton* next = nullptr;
        int page = 0;
        int pageCount = 0;
        NAS* devices[SLOTS] = {};
        wxButton* buttons[SLOTS] = {};
    };

    explicit HDKTopologyDlg(wxWindow* parent);
    ~HDKTopologyDlg() override;
    // Shown: discovery starts again.
    void OnPageShown() override;

    // Sends one Discover through the first adapter whose address is not "0.0.0.0".
    static void StartDiscovery();
    void UpdateDeviceSlots() override;
    static wxString ShortenLabel(const wxString& name);
    static wxColour GetStatusColour(int status);
    const wxBitmap& GetModelBitmap(const NAS* device) const;

    void PaintPage(wxDC& dc) override;
    void DrawTitle(wxString title) override;

    // A row's left or right arrow: its previous or next four devices.
    void OnPaging(wxCommandEvent& event);
    void OnRefresh(wxCommandEvent& event);
    void OnDeviceClick(wxCommandEvent& event);

    // For tests and the controller's reports.
    const SlotRow& Row(RowKind kind) const { return m_rows[kind]; }
    wxBitmapButton* GetRefreshButton() const { return m_refresh; }

private:
    void UpdateRow(SlotRow& row);
    void PaintRow(wxDC& dc, const SlotRow& row);
    static void ShowArrow(wxBitmapButton* arrow, bool show);

    wxBitmap m_network;
    wxBitmapButton* m_refresh = nullptr;
    SlotRow m_rows[2] = {{WIRED}, {WIRELESS}};
    wxBitmap m_slotPictures[2];
    // The model pictures, first match from the top; the last one serves every other model.
    ModelPictures m_models{""};
    wxBitmap m_wirelessBadge;

    wxDECLARE_EVENT_TABLE();
};
