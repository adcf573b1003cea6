// The wizard apply page: created with its window id; its content comes with its own work.
#include "HDKConfigWiz_GoSetup.h"

#include "PageId.h"

HDKConfigWiz_GoSetup::HDKConfigWiz_GoSetup(wxWindow* parent)
    : HDKPageBase(parent, ID_GOSETUP_PAGE)
{
}

void HDKConfigWiz_GoSetup::SetGauge(int)
{
}

void HDKConfigWiz_GoSetup::SetStatusText(const wxString&)
{
}

void HDKConfigWiz_GoSetup::ResetTicks()
{
}
