// The wizard's host name and time zone page of the Manual runs.
#include "HDKConfigWiz_General.h"

#include <wx/bmpbuttn.h>
#include <wx/arrstr.h>
#include <wx/combobox.h>
#include <wx/dcclient.h>
#include <wx/intl.h>
#include <wx/textctrl.h>

#include <ctime>

#include "HDKConfigWiz_Vol.h"
#include "HPTAppBase.h"
#include "NAS.h"
#include "PageFont.h"
#include "PageId.h"
#include "SharedTables.h"
#include "TimeZoneChoice.h"
#include "WizardPages.h"

HDKConfigWiz_General::HDKConfigWiz_General(wxWindow* parent)
    : HDKWizardPage(parent, ID_GENERAL_PAGE, PAGE_GENERAL)
{
    m_title = _("Initialization Wizard");
    m_subtitle = _("Enter general information (Step 4 of 7)");
    m_description = _("Give the NAS a hostname and select a timezone.");

    // The list is filled from the time-zone table in row order and is read-only. Because of this,
    // the selection index is the table row that OnNext uses.
    m_hostname = new wxTextCtrl(this, wxID_ANY, "", wxPoint(167, 96), wxSize(430, 21));
    wxArrayString zones;
    for (int i = 0; i < TimeZoneEntryCount(); ++i)
        zones.Add(TimeZoneEntryText(i));
    m_timeZone = new wxComboBox(this, wxID_ANY, "", wxPoint(167, 121), wxSize(430, 21), zones,
                                wxCB_READONLY);
    // The PC's time zone is the starting choice; the user can change it.
    SelectLocalTimeZone();
}

void HDKConfigWiz_General::SelectLocalTimeZone()
{
    // The offset is taken at the current moment of the PC clock.
    m_timeZone->SetSelection(TimeZoneIndexForOffset(LocalUTCOffset(std::time(nullptr))));
}

void HDKConfigWiz_General::LoadHostname()
{
    m_hostname->SetValue(g_App->Selected().GetHostname());
}

wxString HDKConfigWiz_General::GetTimeZoneText() const
{
    return m_timeZone->GetValue();
}

int HDKConfigWiz_General::GetTimeZoneSelection() const
{
    return m_timeZone->GetSelection();
}

void HDKConfigWiz_General::OnNext(wxCommandEvent&)
{
    const wxString name = m_hostname->GetValue();
    // A host name that fails validation keeps the wizard on this page, and nothing is written to
    // the pending record.
    if (!ValidateHostname(this, name))
        return;
    NAS& pending = g_App->Pending();
    pending.m_hostname = name;
    const int row = m_timeZone->GetSelection();
    // With no selection (-1), the pending record keeps its earlier city and zone data.
    if (row >= 0 && row < TimeZoneEntryCount()) {
        pending.SetTZCity(g_TimeZones[row].city);
        pending.SetTZData(g_TimeZones[row].tzName);
    }
    const WizardState state = CurrentWizardState(m_notebook);
    // The disk list is loaded only in runs that include disks, before the route reaches the volume
    // page.
    if (state.withDisks)
        if (auto* volume = FindPage<HDKConfigWiz_Vol>(m_notebook, PAGE_VOLUME))
            volume->LoadDisks();
    FollowRoute(WIZ_NEXT);
}

void HDKConfigWiz_General::PaintPage(wxDC& dc)
{
    HDKPageBase::PaintPage(dc);
    DrawTextInRect(_("NAS Hostname:"), wxRect(28, 149, 135, 20), PageFont(10), *wxBLACK);
    DrawTextInRect(_("Timezone:"), wxRect(28, 174, 135, 20), PageFont(10), *wxBLACK);
}
