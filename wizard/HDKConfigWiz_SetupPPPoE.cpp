// The wizard PPPoE page: created with its window id; its content comes with its own work.
#include "HDKConfigWiz_SetupPPPoE.h"

#include "PageId.h"

HDKConfigWiz_SetupPPPoE::HDKConfigWiz_SetupPPPoE(wxWindow* parent)
    : HDKPageBase(parent, ID_SETUPPPPOE_PAGE)
{
}
