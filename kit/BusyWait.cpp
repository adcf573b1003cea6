// Blocking waits shown as busy, with the input made meanwhile dropped.
#include "BusyWait.h"

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

#include <vector>

#include <dlfcn.h>

#include "BusyPointer.h"

namespace {

// Every shown top-level window paints what changed now: the wait to come handles no events.
// A window just shown (a page switched to) is laid out first: the toolkit does that in its
// next frame, which the wait would hold back, leaving an empty window on the screen.
void PaintNow()
{
    using CheckResize = void (*)(void* container);
    static const auto checkResize =
        reinterpret_cast<CheckResize>(dlsym(RTLD_DEFAULT, "gtk_container_check_resize"));
    for (wxWindow* top : wxTopLevelWindows) {
        if (!top->IsShown())
            continue;
        if (checkResize && top->GetHandle())
            checkResize(top->GetHandle());
        top->Update();
    }
}

} // namespace

BusyWait::BusyWait(bool quiet) : m_focus(wxWindow::FindFocus())
{
    wxBeginBusyCursor();
    BusyPointer::Begin();
    if (!quiet) {
        m_disabler = std::make_unique<wxWindowDisabler>();
        PaintNow();
    }
}

BusyWait::~BusyWait()
{
    // Input that came during the wait meets disabled windows and goes nowhere.
    if (!m_disabler)
        m_disabler = std::make_unique<wxWindowDisabler>();
    // (A loop of its own when the wait ran outside any, as a handler called directly does.)
    wxEventLoopGuarantor loop;
    wxEventLoopBase::GetActive()->YieldFor(wxEVT_CATEGORY_USER_INPUT);
    m_disabler.reset();
    if (m_focus && m_focus->IsShownOnScreen() && wxWindow::FindFocus() != m_focus)
        m_focus->SetFocus();
    BusyPointer::End();
    wxEndBusyCursor();
}

void BusyWait::Mark(bool waiting, bool quiet)
{
    static std::vector<std::unique_ptr<BusyWait>> waits;
    if (waiting)
        waits.push_back(std::make_unique<BusyWait>(quiet));
    else if (!waits.empty())
        waits.pop_back();
}
