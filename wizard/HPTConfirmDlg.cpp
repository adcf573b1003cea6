// The older install confirm page: created with its window id; its content comes with its own work.
#include "HPTConfirmDlg.h"

#include "PageId.h"

HPTConfirmDlg::HPTConfirmDlg(wxWindow* parent)
    : wxPanel(parent, ID_CONFIRM_PAGE, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER)
{
}
