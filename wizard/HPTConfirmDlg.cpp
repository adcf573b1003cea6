// Older install confirmation page: the summary grid and the start of the installation.
#include "HPTConfirmDlg.h"

#include <algorithm>

#include <wx/bmpbuttn.h>
#include <wx/grid.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "HPTFWPathDlg.h"
#include "HPTInstallDlg.h"
#include "NAS.h"
#include "OlderChain.h"
#include "PageId.h"

// The page is a plain wxPanel with its own buttons bound by id, not a routed wizard page.
wxBEGIN_EVENT_TABLE(HPTConfirmDlg, wxPanel)
    EVT_BUTTON(ID_CONFIRM_BACK, HPTConfirmDlg::OnButtonBack)
    EVT_BUTTON(ID_CONFIRM_NEXT, HPTConfirmDlg::OnButtonNext)
    EVT_BUTTON(ID_CONFIRM_CANCEL, HPTConfirmDlg::OnButtonCancel)
wxEND_EVENT_TABLE()

namespace {

const wxColour PAGE_COLOUR(226, 233, 242);

wxString YesNo(bool yes)
{
    return yes ? _("Yes") : _("No");
}

} // namespace

HPTConfirmDlg::HPTConfirmDlg(wxWindow* parent)
    : wxPanel(parent, ID_CONFIRM_PAGE, wxDefaultPosition, wxDefaultSize,
              wxTAB_TRAVERSAL | wxNO_BORDER),
      KeyboardPage(this), m_parent(parent)
{
    SetBackgroundColour(PAGE_COLOUR);
    // The starting size of 380 by 80 is the minimum that FitGrid keeps.
    m_grid = new wxGrid(this, ID_CONFIRM_GRID, wxDefaultPosition, wxSize(380, 80), wxBORDER_SUNKEN);
    // Three rows and two columns, with row selection. FillSettings fills exactly these three rows.
    m_grid->CreateGrid(3, 2, wxGrid::wxGridSelectRows);
    m_grid->EnableEditing(false);
    m_grid->EnableDragColMove(false);
    m_grid->EnableDragRowSize(false);
    m_grid->EnableDragGridSize(false);
    // Only column widths can be dragged. Rows, grid size and column order stay fixed.
    m_grid->EnableDragColSize(true);
    m_grid->EnableGridLines(false);
    // Tab goes through the summary on to the buttons, so Next can be reached from the keyboard.
    m_grid->SetTabBehaviour(wxGrid::Tab_Leave);
    m_grid->SetColLabelValue(0, _("Item"));
    m_grid->SetColLabelValue(1, _("Value"));
    m_grid->SetColLabelSize(15);
    // A row label size of 0 hides the row labels, so only the column labels take space.
    m_grid->SetRowLabelSize(0);
    m_grid->SetLabelFont(wxFont(10, wxFONTFAMILY_ROMAN, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL));
    m_grid->SetColSize(1, 270);
    // FitGrid reads the column label size and the value column width, so it runs after they are
    // set.
    FitGrid();
    m_back = OlderChain::PictureButton(this, ID_CONFIRM_BACK, "i_back");
    m_next = OlderChain::PictureButton(this, ID_CONFIRM_NEXT, "i_next");
    m_cancel = OlderChain::PictureButton(this, ID_CONFIRM_CANCEL, "i_cancel");

    wxBoxSizer* buttons = OlderChain::ButtonRow(m_back, m_next, m_cancel);

    auto* column = new wxBoxSizer(wxVERTICAL);
    column->AddSpacer(20);
    column->Add(new wxStaticText(this, wxID_ANY, _("System will apply the following settings.")));
    column->AddSpacer(10);
    column->Add(m_grid);
    column->AddSpacer(10);
    column->Add(new wxStaticText(
        this, wxID_ANY,
        _("Press Next to start the installation or press Back to modify your settings")));
    column->AddSpacer(10);
    column->Add(buttons);

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->AddSpacer(100);
    row->Add(column);
    SetSizer(row);
}

void HPTConfirmDlg::FitGrid()
{
    // The item column takes its longest text; the grid shows its label row and all three
    // rows whole, and is never narrower than 380 pixels.
    const wxFont font = m_grid->GetDefaultCellFont();
    int longest = 0;
    // These must be the same texts that FillSettings puts in column 0, or the item column would
    // not fit them.
    for (const wxString& item : {_("Firmware Path"), _("DHCP"), _("Initialize hard disk")}) {
        int width = 0, height = 0;
        m_grid->GetTextExtent(item, &width, &height, nullptr, nullptr, &font);
        longest = std::max(longest, width);
    }
    constexpr int CELL_MARGIN = 12;
    // For example, a longest width of 80 gives max(100, 92) = 100, and 150 gives 162.
    m_grid->SetColSize(0, std::max(100, longest + CELL_MARGIN));
    // The border is the difference between the outer and client sizes, added so the cells stay
    // whole inside it.
    const wxSize border = m_grid->GetSize() - m_grid->GetClientSize();
    int height = m_grid->GetColLabelSize() + border.y;
    for (int row = 0; row < m_grid->GetNumberRows(); ++row)
        height += m_grid->GetRowSize(row);
    const int width = m_grid->GetColSize(0) + m_grid->GetColSize(1) + border.x;
    // For example, 162 + 270 + a 4-pixel border gives 436, wider than the 380 floor.
    m_grid->SetMinSize(wxSize(std::max(380, width), std::max(80, height)));
    m_grid->SetSize(m_grid->GetMinSize());
}

void HPTConfirmDlg::FillSettings(NAS* device)
{
    // The device is kept for Next and Cancel. A null device shows DHCP as No, and Next then does
    // nothing.
    m_device = device;
    auto* fwPath = OlderChain::Sibling<HPTFWPathDlg>(this, PAGE_FW_PATH);
    const struct
    {
        wxString item;
        wxString value;
    } rows[] = {
        {_("Firmware Path"), fwPath ? fwPath->GetFirmwarePath() : wxString()},
        {_("DHCP"), YesNo(device != nullptr && device->m_dhcp != 0)},
        {_("Initialize hard disk"), YesNo(fwPath != nullptr && fwPath->IsDiskChecked())},
    };
    for (int row = 0; row < 3; ++row) {
        m_grid->SetCellValue(row, 0, rows[row].item);
        m_grid->SetCellValue(row, 1, rows[row].value);
    }
}

void HPTConfirmDlg::OnButtonBack(wxCommandEvent&)
{
    OlderChain::Show(PAGE_FW_PATH, _("Firmware Path"));
}

void HPTConfirmDlg::OnButtonNext(wxCommandEvent&)
{
    auto* fwPath = OlderChain::Sibling<HPTFWPathDlg>(this, PAGE_FW_PATH);
    auto* install = OlderChain::Sibling<HPTInstallDlg>(this, PAGE_INSTALL);
    // If the device or either sibling page is missing, nothing happens and the page stays.
    if (m_device == nullptr || fwPath == nullptr || install == nullptr)
        return;
    const wxString path = fwPath->GetFirmwarePath();
    // An image that fails validation leaves the page as it is and the device unchanged.
    if (!OlderChain::ValidateImage(path))
        return;
    // The disk choice goes into the device before the install page receives it, and the page is
    // shown before the install starts.
    m_device->m_initHDD = fwPath->IsDiskChecked() ? 1 : 0;
    install->SetDevice(m_device, path);
    OlderChain::Show(PAGE_INSTALL, _("Installing"));
    install->StartInstall();
}

void HPTConfirmDlg::OnButtonCancel(wxCommandEvent&)
{
    // Cancel leaves for the device list with the device marked NAS_UNINITIALIZED.
    OlderChain::LeaveForDeviceList(m_device, NAS_UNINITIALIZED);
}
