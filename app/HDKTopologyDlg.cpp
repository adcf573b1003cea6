// The network picture page: created with its window id; its content comes with its own work.
#include "HDKTopologyDlg.h"

#include "PageId.h"

HDKTopologyDlg::HDKTopologyDlg(wxWindow* parent)
    : HDKPageBase(parent, ID_TOPOLOGY_PAGE)
{
}

void HDKTopologyDlg::StartDiscovery()
{
}

void HDKTopologyDlg::UpdateDeviceSlots()
{
}
