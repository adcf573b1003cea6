// What the drop window does with dropped files and folders: a drop with a folder goes
// to a share the user chooses, a drop of files only goes where each file's kind says.
#pragma once

#include <wx/dnd.h>

class xFerryBucket;
class xFerryJobQueueDlg;

class DnDFile : public wxFileDropTarget
{
public:
    DnDFile(xFerryJobQueueDlg* jobPage, xFerryBucket* dropWindow);
    ~DnDFile() override;

    // False when the user cancelled the share chooser: nothing of the drop is planned.
    bool OnDropFiles(wxCoord x, wxCoord y, const wxArrayString& paths) override;

private:
    xFerryJobQueueDlg* m_jobPage;
    xFerryBucket* m_dropWindow;
};
