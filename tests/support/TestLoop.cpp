// Event pumping for tests of code that talks through toolkit events.
#include "TestLoop.h"

#include <wx/app.h>
#include <wx/apptrait.h>
#include <wx/evtloop.h>
#include <wx/time.h>

#include <memory>

namespace hdktest {

bool WaitFor(const std::function<bool()>& done, int ms)
{
    wxEventLoopBase* active = wxEventLoopBase::GetActive();
    std::unique_ptr<wxEventLoopBase> own;
    // The console base of the application: no cast to the window class is needed here.
    wxAppConsole* app = wxAppConsole::GetInstance();
    if (!active && app) {
        own.reset(app->GetTraits()->CreateEventLoop());
        active = own.get();
    }
    wxEventLoopActivator activate(active);
    const wxLongLong end = wxGetLocalTimeMillis() + ms;
    while (!done()) {
        if (wxGetLocalTimeMillis() >= end)
            return done();
        if (active)
            active->DispatchTimeout(10);
        if (app)
            app->ProcessPendingEvents();
    }
    return true;
}

void Pump(int ms)
{
    WaitFor([] { return false; }, ms);
}

} // namespace hdktest
