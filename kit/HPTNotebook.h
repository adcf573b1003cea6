// The page notebook without visible tabs, with its page-id table.
#pragma once

#include <wx/aui/auibook.h>

#include <vector>

#include "PageId.h"

class HPTNotebook : public wxAuiNotebook
{
public:
    HPTNotebook(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size,
                long style);

    // Adds page without selecting it and registers it under pageId.
    void AddPageWithId(int pageId, wxWindow* page, const wxString& caption);
    // Selects the page registered under pageId; an id without a page changes nothing.
    void SelectPage(int pageId);
    // The id of the current page: the highest id whose entry is the selected
    // index, or PAGE_NONE.
    PageId GetCurrentPageId() const;
    // The notebook index registered under pageId, or NO_PAGE.
    int GetPageIndexOfId(int pageId) const;

private:
    std::vector<int> m_pageIds; // index = page id, value = notebook index or NO_PAGE

    wxDECLARE_CLASS(HPTNotebook);
};
