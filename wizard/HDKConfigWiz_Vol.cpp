// The wizard volume page: created with its window id; its content comes with its own work.
#include "HDKConfigWiz_Vol.h"

#include "PageId.h"

HDKConfigWiz_Vol::HDKConfigWiz_Vol(wxWindow* parent)
    : HDKPageBase(parent, ID_VOLUME_PAGE)
{
}
