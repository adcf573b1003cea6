// The wizard type page: fixes the run's path, its subtitles and, for Default, the settings to apply.
#include "HDKConfigWiz_WizType.h"

#include <ctime>

#include <wx/bmpbuttn.h>
#include <wx/dcclient.h>
#include <wx/intl.h>
#include <wx/radiobut.h>

#include "ContestWarning.h"
#include "DiskLayout.h"
#include "HDKConfigWiz_CheckNet.h"
#include "HDKConfigWiz_General.h"
#include "HDKConfigWiz_SetupEth.h"
#include "HPTAppBase.h"
#include "NAS.h"
#include "PageFont.h"
#include "PageId.h"
#include "Pictures.h"
#include "PageRadio.h"
#include "SharedTables.h"
#include "TimeZoneChoice.h"
#include "WizardPages.h"

namespace {

// These are the column indexes of texts in g_RunSubtitles. Their order must match that table's
// columns: Default, wired, wireless.
enum { RUN_DEFAULT, RUN_WIRED, RUN_WIRELESS };

// The subtitles a run gives the pages on its path; nullptr keeps the page's own.
const struct
{
    // The page id, then one subtitle per run kind.
    int page;
    const char* texts[3];
} g_RunSubtitles[] = {
    {PAGE_CHECKNET,
     {wxTRANSLATE("Check Network Connection"), wxTRANSLATE("Setup Network (Step 1 of 7)"),
      nullptr}},
    {PAGE_PASSWD,
     {wxTRANSLATE("Change Admin Password"), wxTRANSLATE("Change Admin Password (Step 3 of 7)"),
      wxTRANSLATE("Change Admin Password (Step 1 of 5)")}},
    {PAGE_GENERAL,
     {nullptr, wxTRANSLATE("Enter general information (Step 4 of 7)"),
      wxTRANSLATE("Enter general information (Step 2 of 5)")}},
    {PAGE_VOLUME,
     {nullptr, wxTRANSLATE("Choose HDD Configuration (Step 5 of 7)"),
      wxTRANSLATE("Choose HDD Configuration (Step 3 of 5)")}},
    {PAGE_MOUNT,
     {nullptr, wxTRANSLATE("Connect Network Drives (Step 6 of 7)"),
      wxTRANSLATE("Connect Network Drives (Step 4 of 5)")}},
    {PAGE_ADDUSER,
     {wxTRANSLATE("Create User Accounts - optional"),
      wxTRANSLATE("Create User Accounts (Step 7 of 7) - optional"),
      wxTRANSLATE("Create User Accounts (Step 5 of 5) - optional")}},
    {PAGE_FINAL,
     {wxTRANSLATE("Default Configuration Completed"), wxTRANSLATE("Manual Configuration Completed"),
      wxTRANSLATE("Manual Configuration Completed")}},
};

// The Default volume values by the selected device's disk count.
void FillDefaultVolume(NAS& pending, const NAS& selected)
{
    // The device node, interface and file system are the same whatever the disk count.
    pending.SetVolDevNode("/dev/md0");
    pending.SetVolInterface("Internal");
    pending.SetVolFSType("XFS");
    // With one disk, the slot is disk1 when its size's leading number is nonzero. A disk1 size
    // whose leading number is 0 picks disk2.
    if (selected.m_hdAmount == 1) {
        pending.SetVolDisk(LeadingNumber(selected.GetDisk1Size()) != 0 ? "disk1" : "disk2");
        pending.SetVolRAIDType("Individual JBOD");
    } else if (selected.m_hdAmount == 2) {
        pending.SetVolDisk("disk1 disk2");
        pending.SetVolRAIDType("RAID1");
    } else {
        pending.SetVolDisk("");
        pending.SetVolRAIDType("");
    }
}

} // namespace

HDKConfigWiz_WizType::HDKConfigWiz_WizType(wxWindow* parent)
    : HDKWizardPage(parent, ID_WIZTYPE_PAGE, PAGE_WIZTYPE)
{
    m_arrowPicture = LoadPicture("resource/i_arrow.png");
    // wxRB_GROUP starts the group that m_manual joins, so checking Default unchecks Manual.
    m_default = CreatePageRadio(this, ID_WIZTYPE_DEFAULT, wxPoint(29, 90),
                                _("Default Configuration"), wxPoint(46, 90),
                                wxRB_GROUP | wxTRANSPARENT_WINDOW);
    m_manual = CreatePageRadio(this, ID_WIZTYPE_MANUAL, wxPoint(29, 259),
                               _("Manual Configuration"), wxPoint(46, 259));
    m_default->SetValue(true);
    m_title = _("Initialization Wizard");
    m_subtitle = _("Choose a wizard type");
    m_description = _("Choose one wizard type from the following options.");
    m_backButton->Hide();
}

bool HDKConfigWiz_WizType::IsDefault() const
{
    // Read each time it is called, so the answer follows the radio as it stands.
    return m_default->GetValue();
}

void HDKConfigWiz_WizType::SetSubtitles(int column)
{
    // A nullptr text, or a page not found in the notebook, leaves that page untouched. For
    // example, a wireless run keeps the check page's own subtitle.
    for (const auto& row : g_RunSubtitles)
        if (row.texts[column] != nullptr)
            if (HDKPageBase* page = FindPage<HDKPageBase>(m_notebook, row.page))
                page->DrawSubtitle(wxGetTranslation(row.texts[column]));
}

void HDKConfigWiz_WizType::FillDefaults()
{
    NAS& pending = g_App->Pending();
    const NAS& selected = g_App->Selected();
    // A Default run sends DHCP with automatic DNS. The static and DNS addresses are emptied so no
    // old value travels with it.
    pending.m_ip1 = "";
    pending.m_mask1 = "";
    pending.m_gateway1 = "";
    pending.m_dhcp = 1;
    pending.m_dnsAuto = 1;
    pending.m_dns1 = "";
    pending.m_dns2 = "";
    pending.m_hostname = selected.GetModelID();
    // PPPoE is turned off and its login emptied.
    pending.m_pppoeEnable = 0;
    pending.SetPPPoEUser("");
    pending.SetPPPoEPassword("");
    FillDefaultVolume(pending, selected);
    // The general page shows the PC's zone too, so the summary names the zone that is sent.
    if (auto* general = FindPage<HDKConfigWiz_General>(m_notebook, PAGE_GENERAL))
        general->SelectLocalTimeZone();
    // The zone index comes from the PC's current UTC offset and names both the city and the zone
    // data sent.
    const int zone = TimeZoneIndexForOffset(LocalUTCOffset(std::time(nullptr)));
    pending.SetTZCity(g_TimeZones[zone].city);
    pending.SetTZData(g_TimeZones[zone].tzName);
}

void HDKConfigWiz_WizType::OnNext(wxCommandEvent&)
{
    HPTController& controller = g_App->m_controller;
    // The run kind comes from CurrentWizardState, not directly from this page's radios.
    const WizardState state = CurrentWizardState(m_notebook);
    if (state.defaultRun) {
        // A true result stops everything: no subtitles, no defaults, no request and no move.
        if (WarnIfContested(this))
            return;
        SetSubtitles(RUN_DEFAULT);
        FillDefaults();
        // The check page's wait is armed before the request is sent. Replies are accepted only
        // after the send.
        if (auto* checkNet = FindPage<HDKConfigWiz_CheckNet>(m_notebook, PAGE_CHECKNET))
            checkNet->ArmWait();
        g_App->Pending().SetTask("WizardNetworkSetting");
        controller.SendConfigNetwork(g_App->Pending());
        controller.m_acceptNetworkReply = 1;
    } else if (!state.wireless) {
        SetSubtitles(RUN_WIRED);
        // A wired run fills the Ethernet page from the device before that page is shown.
        if (auto* setupEth = FindPage<HDKConfigWiz_SetupEth>(m_notebook, PAGE_SETUPETH))
            setupEth->LoadFromDevice();
    } else {
        SetSubtitles(RUN_WIRELESS);
    }
    // All three branches route WIZ_NEXT. The routing table picks the page from the wizard state.
    FollowRoute(WIZ_NEXT);
}

void HDKConfigWiz_WizType::PaintPage(wxDC& dc)
{
    HDKPageBase::PaintPage(dc);
    const wxFont font = PageFont(10);
    auto text = [&](const wxString& line, int x, int y) {
        DrawTextInRect(line, wxRect(x, y + PAGE_TOP, 640, 18), font, *wxBLACK);
    };
    const wxString model = g_App->GetSelectedModelID();
    const int disks = g_App->Selected().m_hdAmount;

    text(_("Default Configuration"), 46, 90);
    text(_("Automatically apply the following settings / actions to the NAS."), 46, 108);
    // This matches FillDefaultVolume: one disk gives JBOD, two give RAID 1, any other count gives
    // no layout name.
    const wxString layout = disks == 1 ? "JBOD" : disks == 2 ? "Raid1" : "";
    // Only the firmware row depends on the model id. The other rows are always drawn.
    const struct
    {
        bool shown;
        wxString line;
        int y;
    } rows[] = {
        {model == "HDX310", _("Install firmware: "), 127},
        {true, _("A default system name: ") + model, 147},
        {true, _("Your computer timezone."), 167},
        {true, _("Your computer network configuration as network settings."), 187},
        {true, _("HDD configuration: ") + layout, 207},
    };
    for (const auto& row : rows)
        if (row.shown)
            text(row.line, 65, row.y);
    // The arrows go in a second pass at x 46, three pixels below their rows, beside text that
    // starts at x 65.
    for (const auto& row : rows)
        if (row.shown && m_arrowPicture.IsOk())
            dc.DrawBitmap(m_arrowPicture, 46, row.y + 3, true);
    text(_("Manual Configuration"), 46, 259);
    text(_("Step-by-step configuration."), 46, 276);
}
