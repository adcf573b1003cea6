// The base of the setup wizard's pages: a page that knows its own page id and routes by it.
#pragma once

#include "HDKPageBase.h"
#include "WizardFlow.h"

class HDKWizardPage : public HDKPageBase
{
public:
    // windowId is the page's fixed window id, pageId the id it is registered under.
    HDKWizardPage(wxWindow* parent, int windowId, int pageId);

    // Back and Exit follow the routing table; a page that does more overrides them.
    void OnBack(wxCommandEvent& event) override;
    void OnExit(wxCommandEvent& event) override;

protected:
    // Shows the page the routing table gives for this page's event; false when the table
    // gives none (the page stays).
    bool FollowRoute(WizardEvent event);
    // True while this page is the one the notebook shows.
    bool IsCurrentPage() const;

private:
    const int m_pageId;
};
