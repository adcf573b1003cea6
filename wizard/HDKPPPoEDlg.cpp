// The PPPoE page: created with its window id; its content comes with its own work.
#include "HDKPPPoEDlg.h"

#include "PageId.h"

HDKPPPoEDlg::HDKPPPoEDlg(wxWindow* parent)
    : HDKPageBase(parent, ID_PPPOE_PAGE)
{
}
