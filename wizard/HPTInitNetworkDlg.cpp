// The older install network page: created with its window id; its content comes with its own work.
#include "HPTInitNetworkDlg.h"

#include "PageId.h"

HPTInitNetworkDlg::HPTInitNetworkDlg(wxWindow* parent)
    : wxPanel(parent, ID_INIT_NETWORK_PAGE, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER)
{
}

void HPTInitNetworkDlg::UploadToolpack(const NAS&)
{
}

void HPTInitNetworkDlg::ShowFirmwarePage(bool)
{
}

void HPTInitNetworkDlg::ShowConnectionFail()
{
}
