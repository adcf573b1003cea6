// The wizard's share page: which of the device's standard shares become drive letters.
#include "HDKConfigWiz_Mount.h"

#include <wx/bmpbuttn.h>
#include <wx/checkbox.h>
#include <wx/dcclient.h>
#include <wx/intl.h>

#include "DrawnLabel.h"
#include "PageFont.h"
#include "PageId.h"

namespace {
// The device's standard shares, in box order; only the page shows them translated.
const char* const SHARE_NAMES[5] = {
    wxTRANSLATE("admin"), wxTRANSLATE("public"), wxTRANSLATE("photo"),
    wxTRANSLATE("music"), wxTRANSLATE("video"),
};
} // namespace

HDKConfigWiz_Mount::HDKConfigWiz_Mount(wxWindow* parent)
    : HDKWizardPage(parent, ID_WIZ_MOUNT_PAGE, PAGE_MOUNT)
{
    m_title = _("Initialization Wizard");
    m_subtitle = _("Connect Network Drives (Step 6 of 7)");
    m_description =
        _("Select which shares to map the network drives in Windows Explorer (My Computer).");
    // Each box has an empty label, and its translated name is attached as a drawn label. Rows are
    // 25 pixels apart.
    for (int k = 0; k < 5; ++k) {
        m_shareBox[k] = new wxCheckBox(this, wxID_ANY, "", wxPoint(35, 102 + 25 * k));
        AttachDrawnLabel(m_shareBox[k], wxGetTranslation(SHARE_NAMES[k]), PageFont(10),
                         wxPoint(52, 153 + 25 * k - PAGE_TOP));
    }
}

wxString HDKConfigWiz_Mount::GetSelectedShares() const
{
    wxString list;
    for (int k = 0; k < 5; ++k)
        if (m_shareBox[k]->GetValue())
            list += (list.empty() ? "" : ",") + wxGetTranslation(SHARE_NAMES[k]);
    return list;
}

wxArrayString HDKConfigWiz_Mount::GetSelectedShareNames() const
{
    wxArrayString names;
    for (int k = 0; k < 5; ++k)
        if (m_shareBox[k]->GetValue())
            names.Add(SHARE_NAMES[k]);
    return names;
}

void HDKConfigWiz_Mount::ClearSelection()
{
    for (wxCheckBox* box : m_shareBox)
        box->SetValue(false);
}

void HDKConfigWiz_Mount::OnNext(wxCommandEvent&)
{
    // Any choice is accepted, including none, in which case no share is mapped.
    FollowRoute(WIZ_NEXT);
}

void HDKConfigWiz_Mount::PaintPage(wxDC& dc)
{
    HDKPageBase::PaintPage(dc);
    for (int k = 0; k < 5; ++k)
        DrawTextInRect(wxGetTranslation(SHARE_NAMES[k]), wxRect(52, 153 + 25 * k, 400, 20),
                       PageFont(10), *wxBLACK);
}
