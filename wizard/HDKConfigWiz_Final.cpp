// The wizard final page: created with its window id; its content comes with its own work.
#include "HDKConfigWiz_Final.h"

#include "PageId.h"

HDKConfigWiz_Final::HDKConfigWiz_Final(wxWindow* parent)
    : HDKPageBase(parent, ID_FINAL_PAGE)
{
}
