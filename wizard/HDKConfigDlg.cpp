// The configuration page: created with its window id; its content comes with its own work.
#include "HDKConfigDlg.h"

#include "PageId.h"

HDKConfigDlg::HDKConfigDlg(wxWindow* parent)
    : HDKPageBase(parent, ID_CONFIG_PAGE)
{
}
