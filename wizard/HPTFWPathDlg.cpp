// The older install firmware-path page: created with its window id; its content comes with its own work.
#include "HPTFWPathDlg.h"

#include "PageId.h"

HPTFWPathDlg::HPTFWPathDlg(wxWindow* parent)
    : wxPanel(parent, ID_FW_PATH_PAGE, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER)
{
}
