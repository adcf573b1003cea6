// The wizard's confirm page: the summary of what will be applied, and the start of the apply step.
#include "HDKConfigWiz_Confirm.h"

#include <wx/bmpbuttn.h>
#include <wx/dcclient.h>
#include <wx/intl.h>

#include "ContestWarning.h"
#include "HDKConfigWiz_FW.h"
#include "HDKConfigWiz_General.h"
#include "HDKConfigWiz_GoSetup.h"
#include "HDKConfigWiz_Mount.h"
#include "HPTPacket.h"
#include "HPTAppBase.h"
#include "NAS.h"
#include "PageFont.h"
#include "PageId.h"
#include "Pictures.h"
#include "WizardApply.h"
#include "WizardPages.h"

// The pictures load here once; if a picture fails to load, PaintPage checks IsOk and leaves it out
// rather than drawing a broken bitmap.
HDKConfigWiz_Confirm::HDKConfigWiz_Confirm(wxWindow* parent)
    : HDKWizardPage(parent, ID_WIZ_CONFIRM_PAGE, PAGE_WIZ_CONFIRM)
{
    m_title = _("Initialization Wizard");
    m_subtitle = _("Confirm settings");
    m_description = _("The wizard is about to apply the following settings to the NAS.");
    m_arrow = LoadPicture("resource/i_arrow.png");
    m_warningPicture = LoadPicture("resource/i_warning.png");
}

void HDKConfigWiz_Confirm::PrepareSummary()
{
    // Other pages that cannot be found leave their summary value empty, so the page still paints
    // with blank rows.
    NAS* pending = &g_App->Pending();
    m_summaryName = pending->GetHostname();
    // The firmware line appears only when the selected device is an uninitialised HDX310. In that
    // case PaintPage adds its label and one more arrow above the seven summary rows.
    m_showFirmwareLine = IsUninitialisedHDX310(g_App->Selected());
    auto* general = FindPage<HDKConfigWiz_General>(m_notebook, PAGE_GENERAL);
    m_summaryTimeZone = general ? general->GetTimeZoneText() : wxString();
    m_summaryTime = StampSettingsTime(*pending, wxDateTime::Now());
    m_summaryNetwork = pending->m_dhcp ? _("DHCP") : _("Static IP");
    m_summaryVolume = pending->GetVolRAIDType();
    auto* mount = FindPage<HDKConfigWiz_Mount>(m_notebook, PAGE_MOUNT);
    m_summaryShares = mount ? mount->GetSelectedShares() : wxString();
    // This is the count of the pending record's users as a plain decimal; for example, three users
    // gives "3".
    m_summaryUsers = wxString::Format("%u", unsigned(pending->GetUsers().size()));
}

wxString HDKConfigWiz_Confirm::GetSummaryValue(int row) const
{
    // The order here must match the labels array in PaintPage, because row k of each is drawn side
    // by side.
    const wxString values[7] = {m_summaryName,   m_summaryTimeZone, m_summaryTime, m_summaryNetwork,
                                m_summaryVolume, m_summaryShares,   m_summaryUsers};
    // A row outside 0..6, such as -1 or 7, gives an empty string and never reads past the array.
    return row >= 0 && row < 7 ? values[row] : wxString();
}

void HDKConfigWiz_Confirm::OnNext(wxCommandEvent&)
{
    HPTController& controller = g_App->m_controller;
    NAS* selected = &g_App->Selected();
    NAS* pending = &g_App->Pending();
    // The firmware path is checked again here, because the field may have changed since the
    // firmware page. A missing firmware page passes an empty path to the check.
    if (IsUninitialisedHDX310(*selected)) {
        auto* firmware = FindPage<HDKConfigWiz_FW>(m_notebook, PAGE_FW);
        if (!ValidateFirmwareImage(this, firmware ? firmware->GetFirmwarePath() : wxString()))
            return;
    }
    // A contested device stops the apply before anything is armed or sent.
    if (WarnIfContested(this))
        return;
    // The selected record's result is reset before the apply page starts judging it. Without this,
    // a result left from an earlier run could be read as this run's.
    selected->m_result = WIZ_RESULT_PENDING;
    // The apply page is armed before the route moves and the request goes out, so its timer is
    // already waiting when the answer comes.
    auto* apply = FindPage<HDKConfigWiz_GoSetup>(m_notebook, PAGE_GOSETUP);
    if (apply != nullptr)
        apply->Arm();
    FollowRoute(WIZ_NEXT);
    // The request leaves where the device's replies come in, whatever the pending copy holds.
    pending->m_replySocket = selected->m_replySocket;
    if (controller.SendWizConfig(*pending) == ENCODE_OK)
        return;
    // Nothing went out: no wait for an answer that cannot come; back here with the reason.
    if (apply != nullptr)
        apply->Disarm();
    ShowWarning(this, _("The settings could not be sent. Please check the entries."));
    // FollowRoute has already moved on, so the confirm page is selected again after the warning.
    SelectPage(PAGE_WIZ_CONFIRM);
}

void HDKConfigWiz_Confirm::PaintPage(wxDC& dc)
{
    HDKPageBase::PaintPage(dc);
    const wxFont font = PageFont(10);
    // There are seven arrows, 20 pixels apart, one for each summary row.
    if (m_arrow.IsOk())
        for (int k = 0; k < 7; ++k)
            dc.DrawBitmap(m_arrow, 28, 156 + 20 * k, true);
    if (m_showFirmwareLine) {
        DrawTextInRect(_("Firmware to install:"), wxRect(44, 186, 190, 20), font, *wxBLACK);
        if (m_arrow.IsOk())
            dc.DrawBitmap(m_arrow, 28, 136, true);
    }
    const wxString labels[7] = {
        _("NAS Name:"),     _("Timezone:"),          _("Time:"),
        _("Network:"),      _("HDD Configuration:"), _("Share mapping to Drives:"),
        _("User Accounts:")};
    for (int k = 0; k < 7; ++k) {
        DrawTextInRect(labels[k], wxRect(44, 206 + 20 * k, 190, 20), font, *wxBLACK);
        DrawTextInRect(GetSummaryValue(k), wxRect(220, 206 + 20 * k, 470, 20), font, *wxBLACK);
    }
    if (m_warningPicture.IsOk())
        dc.DrawBitmap(m_warningPicture, 28, 87, true);
    // The erase warning is drawn in red on every paint, whether or not the firmware line shows.
    DrawTextInRect(_("All data on disk(s) will be erased."), wxRect(62, 143, 300, 20), font,
                   *wxRED);
}
