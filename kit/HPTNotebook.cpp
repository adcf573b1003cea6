// Page notebook: pages are registered and selected by page id.
#include "HPTNotebook.h"

wxIMPLEMENT_CLASS(HPTNotebook, wxAuiNotebook);

HPTNotebook::HPTNotebook(wxWindow* parent, wxWindowID id, const wxPoint& position,
                         const wxSize& size, long style)
    : wxAuiNotebook(parent, id, position, size, style), m_pageIds(PAGE_ID_COUNT, NO_PAGE)
{
    SetTabCtrlHeight(0);
}

void HPTNotebook::AddPageWithId(int pageId, wxWindow* page, const wxString& caption)
{
    AddPage(page, caption, false);
    if (pageId >= 0 && pageId < PAGE_ID_COUNT)
        m_pageIds[pageId] = GetPageIndex(page);
    // The tab row has no height but would still take the focus, and its arrow
    // keys would switch pages past the page ids: it takes neither.
    for (wxWindow* child : GetChildren())
        if (wxDynamicCast(child, wxAuiTabCtrl) && child->IsEnabled())
            child->Disable();
}

void HPTNotebook::SelectPage(int pageId)
{
    const int index = GetPageIndexOfId(pageId);
    if (index != NO_PAGE)
        SetSelection(index);
}

PageId HPTNotebook::GetCurrentPageId() const
{
    const int selected = GetSelection();
    int found = PAGE_NONE;
    if (selected < 0)
        return PAGE_NONE; // no selection must not match the empty entries
    for (int id = 0; id < PAGE_ID_COUNT; ++id)
        if (m_pageIds[id] == selected)
            found = id;
    return static_cast<PageId>(found);
}

int HPTNotebook::GetPageIndexOfId(int pageId) const
{
    if (pageId < 0 || pageId >= PAGE_ID_COUNT)
        return NO_PAGE;
    return m_pageIds[pageId];
}
