// The wizard type page: created with its window id; its content comes with its own work.
#include "HDKConfigWiz_WizType.h"

#include "PageId.h"

HDKConfigWiz_WizType::HDKConfigWiz_WizType(wxWindow* parent)
    : HDKPageBase(parent, ID_WIZTYPE_PAGE)
{
}
