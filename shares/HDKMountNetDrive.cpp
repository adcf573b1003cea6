// The drive-mapping page: share and letter boxes, the device's mapped drives, and OK.
#include "HDKMountNetDrive.h"

#include <wx/bmpbuttn.h>
#include <wx/combobox.h>
#include <wx/dcclient.h>
#include <wx/fileconf.h>
#include <wx/intl.h>
#include <wx/listctrl.h>

#include "ContestWarning.h"
#include "DriveMapping.h"
#include "DesktopOpen.h"
#include "HDKPopWinInfo.h"
#include "HDKPopWinWarning.h"
#include "HPTAppBase.h"
#include "NAS.h"
#include "NetworkDrives.h"
#include "PageFont.h"
#include "PageId.h"
#include "Pictures.h"
#include "ShareList.h"
#include "StoredPassword.h"

// OK clicks go to OnButtonOK, and a double-click or Enter on a row of the mapped-drive list goes
// to OnListItemActivated.
wxBEGIN_EVENT_TABLE(HDKMountNetDrive, HDKPageBase)
    EVT_BUTTON(ID_MOUNT_OK, HDKMountNetDrive::OnButtonOK)
    EVT_LIST_ITEM_ACTIVATED(ID_MOUNT_LIST, HDKMountNetDrive::OnListItemActivated)
wxEND_EVENT_TABLE()

HDKMountNetDrive::HDKMountNetDrive(wxWindow* parent) : HDKPageBase(parent, ID_MOUNT_DRIVE_PAGE)
{
    m_title = _("Network Drive Mapping");
    m_description = _("Select a Share and specify a drive letter. Successfully connected network "
                      "drives can be found later in Windows Explorer (My Computer).");
    // This page ends with OK alone; EnterButton points Enter at the OK button instead of Next.
    m_backButton->Hide();
    m_nextButton->Hide();
    m_skipButton->Hide();
    // The list is made once, but the combo boxes are made again on each visit, so their tab order
    // is set relative to this list.
    m_mappedList = new wxListCtrl(this, ID_MOUNT_LIST, wxPoint(28, 220), wxSize(345, 100),
                                  wxLC_REPORT | wxLC_SINGLE_SEL | wxBORDER_SUNKEN);
    m_okButton = CreatePictureButton(this, ID_MOUNT_OK, wxPoint(594, 363), "resource/btn_ok.png",
                                     "resource/btn_ok_on.png");
}

void HDKMountNetDrive::OnPageShown()
{
    const NAS& selected = g_App->Selected();
    // The order matters: LoadMappedDrives filters m_driveEntries by m_ip, so the IP and the drive
    // letters must be loaded first, and CreateShareCombo places the share box before the drive
    // box, so the drive box must exist first.
    SetHostname(selected.GetHostname());
    SetIP(selected.GetIP1());
    LoadDriveLetters();
    LoadShares();
    LoadMappedDrives();
    CreateDriveCombo();
    CreateShareCombo();
}

void HDKMountNetDrive::LoadDriveLetters()
{
    m_driveEntries.clear();
    m_defaultLetter.clear();
    NetworkDrives& drives = NetworkDrives::Get();
    // Counting down from Z makes the first free letter met the highest one: with Z: and Y: mapped
    // and X: free, X: becomes the default.
    for (char letter = 'Z'; letter >= 'A'; --letter) {
        const wxString local = wxString(letter) + ":";
        wxString remote;
        const int result = drives.GetConnection(local, remote);
        // A connection that is currently unavailable still holds its letter, so it is listed with
        // its remote name rather than offered as free.
        if (result == NETDRIVE_OK || result == NETDRIVE_CONNECTION_UNAVAIL) {
            m_driveEntries.Add(local + " " + remote);
        } else if (!drives.HoldsLocalDisk(local)) {
            m_driveEntries.Add(local);
            if (m_defaultLetter.empty())
                m_defaultLetter = local;
        }
    }
}

void HDKMountNetDrive::LoadShares()
{
    m_shareNames.clear();
    wxArrayString readable;
    readable.Add("rw");
    readable.Add("r");
    m_shareNames = SharesWithPermission(g_App->Selected().GetShares(), readable);
}

void HDKMountNetDrive::LoadMappedDrives()
{
    m_mappedList->ClearAll();
    m_mappedList->InsertColumn(0, _("Drive Letter"), wxLIST_FORMAT_CENTRE, 100);
    m_mappedList->InsertColumn(1, _("Share"), wxLIST_FORMAT_CENTRE, 100);
    const wxString device = "\\\\" + m_ip + "\\";
    for (const wxString& entry : m_driveEntries) {
        if (!entry.Contains(device))
            continue;
        const long row = m_mappedList->InsertItem(m_mappedList->GetItemCount(), entry.Left(1));
        m_mappedList->SetItem(row, 1, entry.AfterLast('\\'));
    }
}

void HDKMountNetDrive::CreateDriveCombo()
{
    // OnPageShown runs on each visit, so the previous box is destroyed before its replacement
    // takes the same place.
    if (m_driveBox)
        m_driveBox->Destroy();
    m_driveBox = new wxComboBox(this, wxID_ANY, wxEmptyString, wxPoint(128, 145), wxSize(245, 20),
                                m_driveEntries, wxCB_READONLY);
    // Made again on each visit: the keyboard still meets the boxes before the list.
    m_driveBox->MoveBeforeInTabOrder(m_mappedList);
    if (!m_defaultLetter.empty())
        m_driveBox->SetStringSelection(m_defaultLetter);
}

void HDKMountNetDrive::CreateShareCombo()
{
    if (m_shareBox)
        m_shareBox->Destroy();
    m_shareBox = new wxComboBox(this, wxID_ANY, wxEmptyString, wxPoint(128, 120), wxSize(245, 20),
                                m_shareNames, wxCB_READONLY);
    // The result is the tab order share box, drive box, list; the fallback to the list applies
    // only when no drive box exists.
    wxWindow* next = m_driveBox;
    if (next == nullptr)
        next = m_mappedList;
    m_shareBox->MoveBeforeInTabOrder(next);
    if (!m_shareNames.empty())
        m_shareBox->SetSelection(0);
}

void HDKMountNetDrive::ReadMountLogin(wxString& user, wxString& password) const
{
    user.clear();
    password.clear();
    // Without a configuration, user and password stay empty and the mapping is tried without a
    // login.
    if (wxFileConfig* config = g_App->GetConfig()) {
        user = config->Read("/Mount/Username", wxEmptyString);
        password = DecodeStoredPassword(config->Read("/Mount/Password", wxEmptyString));
    }
}

int HDKMountNetDrive::Mount()
{
    const wxString remote =
        _("\\\\") + m_ip + _("\\") + (m_shareBox ? m_shareBox->GetValue() : wxString());
    const wxString local = m_driveBox ? m_driveBox->GetValue().Left(2) : wxString();
    wxString user, password;
    ReadMountLogin(user, password);
    const int result = MapNetworkDrive(local, remote, user, password);
    // Each known result code gets its own message; any other code is shown as its raw number.
    switch (result) {
    case NETDRIVE_OK: {
        HDKPopWinInfo info(this,
                           wxString::Format(_("The specified share \"%s\" is mounted to drive %s."),
                                            remote, local));
        info.ShowModal();
        break;
    }
    case NETDRIVE_ALREADY_ASSIGNED: {
        HDKPopWinWarning warning(
            this,
            wxString::Format(
                _("Mounting failed: the drive '%s' is already mapped to the specified share."),
                local));
        warning.ShowModal();
        break;
    }
    case NETDRIVE_ALREADY_REMEMBERED: {
        HDKPopWinWarning warning(
            this,
            wxString::Format(
                _("Mounting failed: another connection is already mounted to the drive '%s'."),
                local));
        warning.ShowModal();
        break;
    }
    default: {
        HDKPopWinWarning warning(this, wxString::Format("Mounting failed with errno: %d", result));
        warning.ShowModal();
        break;
    }
    }
    return result;
}

void HDKMountNetDrive::OnButtonOK(wxCommandEvent&)
{
    // The mapping waits for the server and the pop-up runs its own loop: a click that
    // comes in meanwhile finds the button disabled, or this guard.
    if (m_busy)
        return;
    m_busy = true;
    m_okButton->Disable();
    const wxString share = m_shareBox ? m_shareBox->GetValue() : wxString();
    // The checks run in order (a share, then a letter, then WarnIfContested), and the mapping is
    // tried only when WarnIfContested returns false.
    if (share.empty()) {
        HDKPopWinWarning warning(this,
                                 _("This device has no share that can be mapped to a drive."));
        warning.ShowModal();
    } else if (!m_driveBox || m_driveBox->GetValue().empty()) {
        // No letter is free and none was chosen: mapping would connect without one.
        HDKPopWinWarning warning(this, _("Choose the drive letter to map the share to."));
        warning.ShowModal();
    } else if (!WarnIfContested(this)) {
        wxString user, password;
        ReadMountLogin(user, password);
        ReconnectHostDrives(m_ip, share, user, password);
        Mount();
        // Reloading the letters and rebuilding the drive box and the list moves a newly used
        // letter out of the free ones and into the list; the share box is not rebuilt, so the
        // chosen share stays selected.
        LoadDriveLetters();
        CreateDriveCombo();
        LoadMappedDrives();
    }
    // After the clicks queued during the wait have reached the disabled button.
    CallAfter([this] {
        m_okButton->Enable();
        m_busy = false;
    });
}

void HDKMountNetDrive::OnListItemActivated(wxListEvent& event)
{
    // The first column holds only the letter, so ":" is appended, and the connection is read
    // again: a letter unmapped since the list was built opens nothing.
    const wxString local = m_mappedList->GetItemText(event.GetIndex(), 0) + ":";
    wxString remote;
    const int result = NetworkDrives::Get().GetConnection(local, remote);
    if (result != NETDRIVE_OK && result != NETDRIVE_CONNECTION_UNAVAIL)
        return;
    const wxString uri = RemoteNameToURI(remote);
    // When the remote name gives no URI, nothing is opened and no warning is shown.
    if (!uri.empty())
        OpenOrWarn(this, uri, DesktopTarget::FileManager);
}

void HDKMountNetDrive::PaintPage(wxDC& dc)
{
    HDKPageBase::PaintPage(dc);
    const wxFont font = PageFont(10);
    // The labels are painted on the page rather than made as controls, so they appear again with
    // each repaint.
    DrawTextInRect(_("Share:"), wxRect(28, 173, 570, 20), font, *wxBLACK);
    DrawTextInRect(_("Drive Letter:"), wxRect(28, 198, 570, 20), font, *wxBLACK);
    DrawTextInRect(_("Current Network Drive being associated to this NAS"),
                   wxRect(28, 253, 570, 20), font, *wxBLACK);
}

wxWindow* HDKMountNetDrive::EnterButton() const
{
    return m_okButton;
}

void HDKMountNetDrive::OnExit(wxCommandEvent&)
{
    // Leaving the page always returns to the main page, whatever was mapped.
    SelectPage(PAGE_MAIN);
}
