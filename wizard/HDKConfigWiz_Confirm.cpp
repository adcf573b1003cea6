// The wizard confirm page: created with its window id; its content comes with its own work.
#include "HDKConfigWiz_Confirm.h"

#include "PageId.h"

HDKConfigWiz_Confirm::HDKConfigWiz_Confirm(wxWindow* parent)
    : HDKPageBase(parent, ID_WIZ_CONFIRM_PAGE)
{
}
