// What the wizard pages share: sibling pages, routing, and the checks with their warnings.
#include "WizardPages.h"

#include <wx/radiobut.h>

#include "HDKPopWinWarning.h"
#include "HPTAppBase.h"
#include "HostnameRules.h"
#include "UserAccountRules.h"

namespace {
// The type page's Default radio; its value decides Default or Manual live.
const int ID_WIZTYPE_DEFAULT_RADIO = 4865;

bool Refused(wxWindow* page, const wxString& fault)
{
    if (fault.empty())
        return false;
    ShowWarning(page, fault);
    return true;
}
} // namespace

void ShowWarning(wxWindow* page, const wxString& message)
{
    HDKPopWinWarning warning(page, message);
    warning.ShowModal();
}

WizardState CurrentWizardState(HPTNotebook* notebook)
{
    bool defaultRun = true;
    const int index = notebook ? notebook->GetPageIndexOfId(PAGE_WIZTYPE) : NO_PAGE;
    if (index != NO_PAGE)
        if (auto* radio = wxDynamicCast(
                notebook->GetPage(index)->FindWindow(ID_WIZTYPE_DEFAULT_RADIO), wxRadioButton))
            defaultRun = radio->GetValue();
    const NAS* selected = g_App ? g_App->m_controller.m_selected : nullptr;
    return selected ? WizardStateOf(*selected, defaultRun) : WizardState{defaultRun};
}

void FollowRoute(HPTNotebook* notebook, int page, WizardEvent event)
{
    const int target = WizardRoute(page, event, CurrentWizardState(notebook));
    if (target != WIZARD_STAYS && notebook != nullptr)
        notebook->SelectPage(target);
}

bool ValidateHostname(wxWindow* page, const wxString& name)
{
    return !Refused(page, HostnameFault(name));
}

bool ValidateUserAccount(wxWindow* page, const wxString& name, const wxString& password)
{
    return !Refused(page, UserAccountFault(name, password));
}
