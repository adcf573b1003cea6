// Older install firmware-path page: picker, disk box, caution, then the confirmation page.
#include "HPTFWPathDlg.h"

#include <wx/bmpbuttn.h>
#include <wx/checkbox.h>
#include <wx/filefn.h>
#include <wx/filepicker.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/generic/msgdlgg.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "HPTConfirmDlg.h"
#include "NAS.h"
#include "OlderChain.h"
#include "PageId.h"

// Lets the user pick the firmware image and decide whether the device's hard disk is initialised,
// then passes the chain's device on to the confirmation page. SetDevice has to come first, because
// Next does nothing without a device. SetDevice stores the device, sets up the disk box from the
// device's m_initHDD, and presets the picker with an image found under the working directory. Next
// validates the chosen image through OlderChain, warns when the disk box is ticked, hands the
// device to the confirmation page and shows that page. GetFirmwarePath and IsDiskChecked expose
// the current choice.
wxBEGIN_EVENT_TABLE(HPTFWPathDlg, wxPanel)
    EVT_BUTTON(ID_FWPATH_BACK, HPTFWPathDlg::OnButtonBack)
    EVT_BUTTON(ID_FWPATH_NEXT, HPTFWPathDlg::OnButtonNext)
    EVT_BUTTON(ID_FWPATH_CANCEL, HPTFWPathDlg::OnButtonCancel)
wxEND_EVENT_TABLE()

namespace {

const wxColour PAGE_COLOUR(226, 233, 242);
const char* const PRESET_IMAGE = "resource/430KQM0C0.bin";

} // namespace

HPTFWPathDlg::HPTFWPathDlg(wxWindow* parent)
    : wxPanel(parent, ID_FW_PATH_PAGE, wxDefaultPosition, wxDefaultSize,
              wxTAB_TRAVERSAL | wxNO_BORDER),
      KeyboardPage(this), m_parent(parent)
{
    SetBackgroundColour(PAGE_COLOUR);
    m_picker = new wxFilePickerCtrl(this, ID_FWPATH_PICKER, "", _("Select firmware file"), "*.bin",
                                    wxDefaultPosition, wxDefaultSize,
                                    wxFLP_OPEN | wxFLP_FILE_MUST_EXIST | wxFLP_USE_TEXTCTRL);
    // The picker's text field and button are reached through getters that can return null, so each
    // is touched only when present.
    if (m_picker->GetTextCtrl())
        m_picker->GetTextCtrl()->SetMinSize(wxSize(280, 23));
    if (m_picker->GetPickerCtrl())
        m_picker->GetPickerCtrl()->SetLabel(_("Browse"));
    m_diskBox = new wxCheckBox(this, ID_FWPATH_DISK, _("Initialize hard disk"));
    m_noticeBox = new wxStaticBox(this, wxID_ANY, _("Notice"));
    m_noticeSizer = new wxStaticBoxSizer(m_noticeBox, wxVERTICAL);
    // The text's parent is the static box, the parent a wxStaticBoxSizer expects for its contents.
    m_noticeText = new wxStaticText(
        m_noticeBox, wxID_ANY,
        _("A new hard disk must be initialized.\nThe data on the hard disk will be "
          "erased if you choose to initialize \nhard disk.\n"));
    m_noticeSizer->Add(m_noticeText, 0, wxALL, 5);
    m_back = OlderChain::PictureButton(this, ID_FWPATH_BACK, "i_back");
    m_next = OlderChain::PictureButton(this, ID_FWPATH_NEXT, "i_next");
    m_cancel = OlderChain::PictureButton(this, ID_FWPATH_CANCEL, "i_cancel");

    wxBoxSizer* buttons = OlderChain::ButtonRow(m_back, m_next, m_cancel);

    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(new wxStaticText(this, wxID_ANY, _("Please select the firmware to update")), 0,
                wxALL, 10);
    column->Add(m_picker, 0, wxALL, 5);
    column->Add(m_diskBox, 0, wxALL, 5);
    column->Add(m_noticeSizer, 0, wxALL, 5);
    column->Add(buttons, 0, wxALL, 5);

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    // The whole column sits 100 pixels in from the left edge.
    row->AddSpacer(100);
    row->Add(column);
    SetSizer(row);
}

void HPTFWPathDlg::SetDevice(NAS* device)
{
    m_device = device;
    if (device == nullptr)
        return;
    // A device that must be initialised gets the box ticked and locked, so the user cannot untick
    // it. Otherwise the box is only re-enabled and keeps whatever value it had before.
    if (device->m_initHDD != 0) {
        m_diskBox->SetValue(true);
        m_diskBox->Disable();
    } else {
        m_diskBox->Enable();
    }
    const wxString cwd = wxGetCwd();
    // An empty working directory, or one longer than 256 characters, skips the preset and leaves
    // the picker as it was.
    if (cwd.empty() || cwd.length() > 256)
        return;
    const wxString preset = cwd + "/" + PRESET_IMAGE;
    // The preset applies only when the file both exists and can be read; otherwise any earlier
    // path stays.
    if (wxFileExists(preset) && wxIsReadable(preset))
        m_picker->SetPath(preset);
}

wxString HPTFWPathDlg::GetFirmwarePath() const
{
    return m_picker->GetPath();
}

bool HPTFWPathDlg::IsDiskChecked() const
{
    return m_diskBox->GetValue();
}

void HPTFWPathDlg::OnButtonBack(wxCommandEvent&)
{
    OlderChain::Show(PAGE_INIT_NETWORK, _("Network Configuration"));
}

void HPTFWPathDlg::OnButtonNext(wxCommandEvent&)
{
    if (m_device == nullptr)
        return;
    // A rejected image keeps the user on this page.
    if (!OlderChain::ValidateImage(GetFirmwarePath()))
        return;
    if (IsDiskChecked()) {
        // The caution box offers only OK, so it informs without stopping the flow.
        wxGenericMessageDialog caution(this, _("All data will be erased for HDD initialization."),
                                       _("Caution"), wxOK | wxICON_WARNING);
        caution.ShowModal();
    }
    // When the sibling page is not found, the page is still shown, but without its settings
    // filled.
    if (auto* confirm = OlderChain::Sibling<HPTConfirmDlg>(this, PAGE_CONFIRM))
        confirm->FillSettings(m_device);
    OlderChain::Show(PAGE_CONFIRM, _("Confirm Settings"));
}

void HPTFWPathDlg::OnButtonCancel(wxCommandEvent&)
{
    OlderChain::LeaveForDeviceList(m_device, NAS_UNINITIALIZED);
}

wxWindow* HPTFWPathDlg::EnterButton() const
{
    return m_next;
}
