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

    explicit HDKTopologyDlg(wxWindow* parent);
    ~HDKTopologyDlg() override;
    // Shown: discovery starts again.
    void OnPageShown() override;

    // Sends one Discover through the first adapter whose address is not "0.0.0.0".
    static void StartDiscovery();
    void UpdateDeviceSlots() override;
    void SetWiredSlot(NAS* device, int k);
    void SetWirelessSlot(NAS* device, int k);
    static wxString ShortenLabel(const wxString& name);
    static wxColour GetStatusColour(int status);
    const wxBitmap& GetModelBitmap(const NAS* device) const;

    void PaintPage(wxDC& dc) override;
    void DrawTitle(wxString title) override;

    void OnWiredPrev(wxCommandEvent& event);
    void OnWiredNext(wxCommandEvent& event);
    void OnWirelessPrev(wxCommandEvent& event);
    void OnWirelessNext(wxCommandEvent& event);
    void OnRefresh(wxCommandEvent& event);
    void OnDeviceClick(wxCommandEvent& event);

    // For tests and the controller's reports.
    wxButton* GetWiredSlotButton(int k) const { return m_wiredButtons[k]; }
    wxButton* GetWirelessSlotButton(int k) const { return m_wirelessButtons[k]; }
    NAS* GetWiredSlotDevice(int k) const { return m_wiredOccupied[k] ? m_wiredSlots[k] : nullptr; }
    NAS* GetWirelessSlotDevice(int k) const
    {
        return m_wirelessOccupied[k] ? m_wirelessSlots[k] : nullptr;
    }
    wxBitmapButton* GetRefreshButton() const { return m_refresh; }
    wxBitmapButton* GetWiredPrev() const { return m_wiredPrev; }
    wxBitmapButton* GetWiredNext() const { return m_wiredNext; }
    wxBitmapButton* GetWirelessPrev() const { return m_wirelessPrev; }
    wxBitmapButton* GetWirelessNext() const { return m_wirelessNext; }
    int GetWiredPage() const { return m_wiredPage; }
    int GetWiredPageCount() const { return m_wiredPageCount; }
    int GetWirelessPage() const { return m_wirelessPage; }
    int GetWirelessPageCount() const { return m_wirelessPageCount; }

private:
    // The model pictures, first match from the top; the last one serves every other model.

    void UpdateRow(bool wireless);
    static void ShowArrow(wxBitmapButton* arrow, bool show);

    wxBitmap m_network;
    wxBitmapButton* m_refresh = nullptr;
    wxBitmapButton* m_wiredPrev = nullptr;
    wxBitmapButton* m_wiredNext = nullptr;
    wxBitmapButton* m_wirelessPrev = nullptr;
    wxBitmapButton* m_wirelessNext = nullptr;
    int m_wiredPage = 0;
    int m_wiredPageCount = 0;
    int m_wirelessPage = 0;
    int m_wirelessPageCount = 0;
    int m_wiredCount = 0;
    int m_wirelessCount = 0;
    wxBitmap m_wiredSlotPicture;
    wxBitmap m_wirelessSlotPicture;
    NAS* m_wiredSlots[SLOTS] = {};
    NAS* m_wirelessSlots[SLOTS] = {};
    bool m_wiredOccupied[SLOTS] = {};
    bool m_wirelessOccupied[SLOTS] = {};
    wxButton* m_wiredButtons[SLOTS] = {};
    wxButton* m_wirelessButtons[SLOTS] = {};
    ModelPictures m_models{""};
    wxBitmap m_wirelessBadge;

    wxDECLARE_EVENT_TABLE();
};
