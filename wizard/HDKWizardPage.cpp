// Wizard page base: Back and Exit go where the routing table says.
#include "HDKWizardPage.h"

#include "HPTNotebook.h"
#include "WizardPages.h"

HDKWizardPage::HDKWizardPage(wxWindow* parent, int windowId, int pageId)
    : HDKPageBase(parent, windowId), m_pageId(pageId)
{}

bool HDKWizardPage::FollowRoute(WizardEvent event)
{
    const int target = WizardRoute(m_pageId, event, CurrentWizardState(m_notebook));
    if (target == WIZARD_STAYS)
        return false;
    SelectPage(target);
    return true;
}

bool HDKWizardPage::IsCurrentPage() const
{
    return m_notebook != nullptr && m_notebook->GetCurrentPageId() == m_pageId;
}

// A button the table sends nowhere goes on as it does on any page.
void HDKWizardPage::OnBack(wxCommandEvent& event)
{
    if (!FollowRoute(WIZ_BACK))
        HDKPageBase::OnBack(event);
}

void HDKWizardPage::OnExit(wxCommandEvent& event)
{
    if (!FollowRoute(WIZ_EXIT))
        HDKPageBase::OnExit(event);
}
