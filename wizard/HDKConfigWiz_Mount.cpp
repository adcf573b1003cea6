// The wizard share mapping page: created with its window id; its content comes with its own work.
#include "HDKConfigWiz_Mount.h"

#include "PageId.h"

HDKConfigWiz_Mount::HDKConfigWiz_Mount(wxWindow* parent)
    : HDKPageBase(parent, ID_WIZ_MOUNT_PAGE)
{
}
