// What the wizard pages share: sibling pages, the live wizard state, and the checks with their warnings.
#include "WizardPages.h"

#include "FirmwareImage.h"
#include "HDKConfigWiz_WizType.h"
#include "HDKPopWinWarning.h"
#include "HPTAppBase.h"
#include "HostnameRules.h"
#include "UserAccountRules.h"

namespace {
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
    // The type page's choice decides Default or Manual as it stands now.
    const auto* type = FindPage<HDKConfigWiz_WizType>(notebook, PAGE_WIZTYPE);
    const bool defaultRun = type == nullptr || type->IsDefault();
    return WizardStateOf(g_App->Selected(), defaultRun);
}

bool ValidateHostname(wxWindow* page, const wxString& name)
{
    return !Refused(page, HostnameFault(name));
}

bool ValidateUserAccount(wxWindow* page, const wxString& name, const wxString& password)
{
    return !Refused(page, UserAccountFault(name, password));
}

bool ValidateFirmwareImage(wxWindow* page, const wxString& path)
{
    return !Refused(page, FirmwareImageProblem(path));
}
