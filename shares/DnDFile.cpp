// Accepting a drop on the drop window.
#include "DnDFile.h"

#include <wx/filename.h>

#include "ShareQueryDlg.h"
#include "xFerryBucket.h"
#include "xFerryJobQueueDlg.h"

namespace {

// Asks for the share of a drop with folders; the chooser hands it to the drop window.
// 1 for OK, 0 for Cancel.
int AskImportShare(xFerryBucket* dropWindow)
{
    ShareQueryDlg chooser(dropWindow);
    chooser.FillShareList();
    return chooser.ShowModal();
}

} // namespace

DnDFile::DnDFile(xFerryJobQueueDlg* jobPage, xFerryBucket* dropWindow)
    : m_jobPage(jobPage), m_dropWindow(dropWindow)
{}

DnDFile::~DnDFile() = default;

bool DnDFile::OnDropFiles(wxCoord, wxCoord, const wxArrayString& paths)
{
    bool shareMode = false;
    for (const wxString& path : paths) {
        if (wxFileName::DirExists(path)) {
            if (AskImportShare(m_dropWindow) == 0)
                return false;
            shareMode = true;
            break;
        }
    }
    m_jobPage->PlanJobs(shareMode, m_dropWindow->GetImportShare(), paths);
    return true;
}
