// The wizard host name and time zone page: created with its window id; its content comes with its own work.
#include "HDKConfigWiz_General.h"

#include "PageId.h"

HDKConfigWiz_General::HDKConfigWiz_General(wxWindow* parent)
    : HDKPageBase(parent, ID_GENERAL_PAGE)
{
}

void HDKConfigWiz_General::LoadHostname()
{
}
