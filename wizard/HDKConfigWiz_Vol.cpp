// The wizard's volume page: the two disk slots' sizes and the layout of the volume.
#include "HDKConfigWiz_Vol.h"

#include <algorithm>

#include <wx/bmpbuttn.h>
#include <wx/combobox.h>
#include <wx/dcclient.h>
#include <wx/intl.h>

#include "HDKConfigWiz_Mount.h"
#include "HPTAppBase.h"
#include "NAS.h"
#include "PageFont.h"
#include "PageId.h"
#include "Pictures.h"
#include "SharedTables.h"
#include "WizardPages.h"

// A change in the layout combo goes to OnComboType.
wxBEGIN_EVENT_TABLE(HDKConfigWiz_Vol, HDKWizardPage)
    EVT_COMBOBOX(ID_VOL_TYPE, HDKConfigWiz_Vol::OnComboType)
wxEND_EVENT_TABLE()

HDKConfigWiz_Vol::HDKConfigWiz_Vol(wxWindow* parent)
    : HDKWizardPage(parent, ID_VOLUME_PAGE, PAGE_VOLUME)
{
    m_title = _("Initialization Wizard");
    m_subtitle = _("Choose HDD Configuration (Step 5 of 7)");
    m_description = _("Each type of HDD configurations offers its advantages of data loss "
                      "prevention, capacity, or speed. Please select a type according to your "
                      "requirement.");
    // Until LoadDisks runs, the combo lists every layout name and the RAID 1 preset.
    wxArrayString layouts;
    for (const wxString& name : g_VolumeTypeNames)
        layouts.Add(wxGetTranslation(name));
    m_layout = new wxComboBox(this, ID_VOL_TYPE, "", wxPoint(165, 101), wxSize(168, 23), layouts,
                              wxCB_READONLY | wxCB_DROPDOWN);
    // The toolkit's list needs more room than 168 pixels for "RAID 1 - recommended".
    m_layout->SetSize(wxSize(std::max(168, m_layout->GetBestSize().x), 23));
    m_layout->SetSelection(LAYOUT_RAID1);
    // m_totalText stays empty until LoadDisks gives the page a device.
    m_layoutPicture = LoadPicture(g_VolumeTypeIcons[LAYOUT_RAID1]);
}

void HDKConfigWiz_Vol::LoadDisks()
{
    m_disks.Load(g_App->Selected());
    m_diskCount = static_cast<uint32_t>(m_disks.GetDiskCount());
    m_disk1Text = FormatGB(m_disks.GetDisk1KB());
    m_disk2Text = FormatGB(m_disks.GetDisk2KB());
    m_layout->Clear();
    // Only the first GetLayoutCount names are listed. A combo index is therefore the same layout
    // index that ShowLayout and WriteTo use.
    for (int i = 0; i < m_disks.GetLayoutCount(); ++i)
        m_layout->Append(wxGetTranslation(g_VolumeTypeNames[i]));
    const int preset = m_disks.GetDefaultLayout();
    m_layout->SetSelection(preset);
    ShowLayout(preset);
}

void HDKConfigWiz_Vol::ShowLayout(int layout)
{
    // This catches a selection of -1 (nothing selected) and any index past the allowed layouts. In
    // that case the old picture and capacity stay.
    if (layout < 0 || layout >= m_disks.GetLayoutCount())
        return;
    m_layoutPicture = LoadPicture(g_VolumeTypeIcons[layout]);
    m_totalText = FormatGB(m_disks.GetCapacityKB(layout));
}

void HDKConfigWiz_Vol::OnComboType(wxCommandEvent&)
{
    ShowLayout(m_layout->GetSelection());
    // Repaints so PaintPage draws the new picture and total.
    Refresh(true, nullptr);
}

void HDKConfigWiz_Vol::OnNext(wxCommandEvent&)
{
    m_disks.WriteTo(g_App->Pending(), m_layout->GetSelection());
    // The mount page's selection is cleared each time a layout is written to the pending record.
    if (auto* mount = FindPage<HDKConfigWiz_Mount>(m_notebook, PAGE_MOUNT))
        mount->ClearSelection();
    FollowRoute(WIZ_NEXT);
}

void HDKConfigWiz_Vol::PaintPage(wxDC& dc)
{
    HDKPageBase::PaintPage(dc);
    if (m_layoutPicture.IsOk())
        dc.DrawBitmap(m_layoutPicture, 28, 130, true);
    // The slot texts have 40 pixels before their unit: a small face keeps them apart.
    dc.SetFont(PageFont(8));
    dc.SetTextForeground(*wxBLACK);
    // Each size is drawn 40 or 45 pixels left of its unit text, all on row 190.
    dc.DrawText(m_disk1Text, 75, 190);
    dc.DrawText("GB (Slot1)", 115, 190);
    dc.DrawText(m_disk2Text, 237, 190);
    dc.DrawText("GB (Slot2)", 282, 190);
    dc.DrawText(m_totalText, 490, 190);
    dc.DrawText("GB (Total Capacity)", 535, 190);
    DrawTextInRect(_("HDD Configuration:"), wxRect(28, 154, 134, 19), PageFont(10), *wxBLACK);
}
