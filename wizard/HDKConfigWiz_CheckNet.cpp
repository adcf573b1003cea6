// The wizard network check page: created with its window id; its content comes with its own work.
#include "HDKConfigWiz_CheckNet.h"

#include "PageId.h"

HDKConfigWiz_CheckNet::HDKConfigWiz_CheckNet(wxWindow* parent)
    : HDKPageBase(parent, ID_CHECKNET_PAGE)
{
}

void HDKConfigWiz_CheckNet::OnNetworkSetDone(const NAS&)
{
}

void HDKConfigWiz_CheckNet::OnNetworkSetFailed()
{
}
