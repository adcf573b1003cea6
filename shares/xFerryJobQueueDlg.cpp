// The xFerry job page: created with its window id; its content comes with its own work.
#include "xFerryJobQueueDlg.h"

#include "PageId.h"

xFerryJobQueueDlg::xFerryJobQueueDlg(wxWindow* parent)
    : wxPanel(parent, ID_JOB_LIST_PAGE, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER)
{
}
