// Device page: what its function buttons do. Each action comes with the work on the
// button flows; until then a click does nothing.
#include "HDKMainDlg.h"

void HDKMainDlg::OnButtonXFerry(wxCommandEvent&)
{
}

void HDKMainDlg::OnButtonMedia(wxCommandEvent&)
{
}

void HDKMainDlg::OnButtonDrive(wxCommandEvent&)
{
}

void HDKMainDlg::OnButtonDirectory(wxCommandEvent&)
{
}

void HDKMainDlg::OnButtonManage(wxCommandEvent&)
{
}

void HDKMainDlg::OnButtonWizard(wxCommandEvent&)
{
}

void HDKMainDlg::OnButtonDiscovery(wxCommandEvent&)
{
}

void HDKMainDlg::OnButtonConfig(wxCommandEvent&)
{
}
