// The older install chain's confirmation page: a three-row summary, then the install page.
#pragma once

#include <wx/panel.h>
#include <wx/string.h>

#include "KeyboardPage.h"

class NAS;
class wxBitmapButton;
class wxGrid;

enum {
    ID_CONFIRM_GRID = 6145,
    ID_CONFIRM_BACK = 6146,
    ID_CONFIRM_NEXT = 6147,
    ID_CONFIRM_CANCEL = 6148
};

class HPTConfirmDlg : public wxPanel, public KeyboardPage
{
public:
    explicit HPTConfirmDlg(wxWindow* parent);
    // Next starts an install that may initialise the disk: never on Enter alone.
    bool NextNeedsIntent() const override { return true; }

    // Keeps the chain's device and writes the summary.
    void FillSettings(NAS* device);
    NAS* GetDevice() const { return m_device; }

    void OnButtonBack(wxCommandEvent& event);
    void OnButtonNext(wxCommandEvent& event);
    void OnButtonCancel(wxCommandEvent& event);

    wxWindow* m_parent;
    NAS* m_device = nullptr;
    wxGrid* m_grid = nullptr;
    wxBitmapButton* m_back = nullptr;
    wxBitmapButton* m_next = nullptr;
    wxBitmapButton* m_cancel = nullptr;

private:
    // Sizes the grid so its three rows and their texts show whole.
    void FitGrid();

    wxDECLARE_EVENT_TABLE();
};
