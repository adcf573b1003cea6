// The older install page: created with its window id; its content comes with its own work.
#include "HPTInstallDlg.h"

#include "PageId.h"

HPTInstallDlg::HPTInstallDlg(wxWindow* parent)
    : wxPanel(parent, ID_INSTALL_PAGE, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER)
{
}

void HPTInstallDlg::OnTaskProgress(int)
{
}

void HPTInstallDlg::OnInvalidFirmware()
{
}

void HPTInstallDlg::OnInitHDDDone()
{
}

void HPTInstallDlg::OnConnectionTimeout()
{
}
