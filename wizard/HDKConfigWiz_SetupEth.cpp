// The wizard Ethernet page: created with its window id; its content comes with its own work.
#include "HDKConfigWiz_SetupEth.h"

#include "PageId.h"

HDKConfigWiz_SetupEth::HDKConfigWiz_SetupEth(wxWindow* parent)
    : HDKPageBase(parent, ID_SETUPETH_PAGE)
{
}
