// The wizard firmware page: created with its window id; its content comes with its own work.
#include "HDKConfigWiz_FW.h"

#include "PageId.h"

HDKConfigWiz_FW::HDKConfigWiz_FW(wxWindow* parent)
    : HDKPageBase(parent, ID_FW_PAGE)
{
}
