// The drive-mapping page: created with its window id; its content comes with its own work.
#include "HDKMountNetDrive.h"

#include "HPTAppBase.h"
#include "NAS.h"
#include "PageId.h"

HDKMountNetDrive::HDKMountNetDrive(wxWindow* parent)
    : HDKPageBase(parent, ID_MOUNT_DRIVE_PAGE)
{
}

void HDKMountNetDrive::SetHostname(const wxString&)
{
}

void HDKMountNetDrive::SetIP(const wxString&)
{
}

void HDKMountNetDrive::LoadDriveLetters()
{
}

void HDKMountNetDrive::LoadShares()
{
}

void HDKMountNetDrive::LoadMappedDrives()
{
}

void HDKMountNetDrive::CreateDriveCombo()
{
}

void HDKMountNetDrive::CreateShareCombo()
{
}

void HDKMountNetDrive::OnPageShown()
{
    const NAS* selected = g_App->m_controller.m_selected;
    SetHostname(selected->GetHostname());
    SetIP(selected->GetIP1());
    LoadDriveLetters();
    LoadShares();
    LoadMappedDrives();
    CreateDriveCombo();
    CreateShareCombo();
}
