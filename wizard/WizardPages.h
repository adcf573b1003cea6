// What the wizard pages share: finding a sibling page, the live state routes are read from,
// and the checks that answer with a warning pop-up.
#pragma once

#include <cstddef>

#include <wx/intl.h>
#include <wx/string.h>

#include "HPTNotebook.h"
#include "WizardFlow.h"

class wxWindow;

// The page registered under pageId, when it is of the class asked for.
template <class Page>
Page* FindPage(HPTNotebook* notebook, int pageId)
{
    if (notebook == nullptr)
        return nullptr;
    const int index = notebook->GetPageIndexOfId(pageId);
    if (index == NO_PAGE)
        return nullptr;
    return dynamic_cast<Page*>(notebook->GetPage(index));
}

// The wizard's state now: the type page's Default radio and the selected device.
WizardState CurrentWizardState(HPTNotebook* notebook);

// A send result with the text the user is told for it (marked with wxTRANSLATE).
struct SendFault
{
    int result;
    const char* message;
};

// The translated text faults give for result, else fallback.
template <std::size_t N>
wxString SendFaultMessage(const SendFault (&faults)[N], int result, const wxString& fallback)
{
    for (const SendFault& fault : faults)
        if (fault.result == result)
            return wxGetTranslation(fault.message);
    return fallback;
}

// The warning pop-up over page, shown until it is answered.
void ShowWarning(wxWindow* page, const wxString& message);

// Host name rules with their warning: true when the name passes, else the first broken rule's
// message is shown over page.
bool ValidateHostname(wxWindow* page, const wxString& name);

// Account rules for one row with their warning, as ValidateHostname.
bool ValidateUserAccount(wxWindow* page, const wxString& name, const wxString& password);

// The chosen firmware image with its warning, as ValidateHostname.
bool ValidateFirmwareImage(wxWindow* page, const wxString& path);
