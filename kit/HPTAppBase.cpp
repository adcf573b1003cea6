// Application base: the selected device's model and the default page selection.
#include "HPTAppBase.h"

#include <wx/fileconf.h>

#include "OlderModels.h"

// The application the pages reach; it stays null until start-up sets it and after this object is
// destroyed.
HPTAppBase* g_App = nullptr;

HPTAppBase::HPTAppBase() = default;

HPTAppBase::~HPTAppBase()
{
    // Clears the global only while it still names this object, so destroying another instance
    // leaves it alone.
    if (g_App == this)
        g_App = nullptr;
}

wxString HPTAppBase::GetSelectedModelID() const
{
    return Selected().GetModelID();
}

bool HPTAppBase::IsOlderModel() const
{
    return IsOlderModelID(GetSelectedModelID());
}

bool HPTAppBase::HasXFerryUser() const
{
    // With no configuration opened, the answer is false.
    return m_config && m_config->HasEntry("/xFerry/Username");
}

// These four hooks do nothing in the base application; the header describes what the root's
// versions do.
void HPTAppBase::SelectPage(int) {}

void HPTAppBase::OpenDeviceShares(wxCommandEvent&) {}

void HPTAppBase::OpenOlderInstall(NAS*) {}

void HPTAppBase::ShowPageTitle(const wxString&) {}
