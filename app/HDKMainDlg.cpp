// The device page: created with its window id; its content comes with its own work.
#include "HDKMainDlg.h"

#include "PageId.h"

HDKMainDlg::HDKMainDlg(wxWindow* parent)
    : HDKPageBase(parent, ID_MAIN_PAGE)
{
}

void HDKMainDlg::ResetButtons()
{
}

void HDKMainDlg::LayoutButtons()
{
}

void HDKMainDlg::RepaintDevicePage()
{
    Refresh(true, nullptr);
}
