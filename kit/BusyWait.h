// A wait that blocks the GUI thread, shown as one: busy cursor, every window disabled, and
// no click or key made meanwhile acted on afterwards. A quiet wait (one that is usually over
// at once, such as a reachability test) shows only the cursor, so the windows never flicker.
#pragma once

#include <memory>

#include <wx/weakref.h>
#include <wx/window.h>

class wxWindowDisabler;

class BusyWait
{
public:
    // Sets the busy cursor and, unless quiet, disables every top-level window, and puts
    // that on the screen before the caller blocks.
    explicit BusyWait(bool quiet = false);
    // Drops the clicks and keys that arrived during the wait, then enables the windows and
    // gives the keyboard back to the window that had it.
    ~BusyWait();
    BusyWait(const BusyWait&) = delete;
    BusyWait& operator=(const BusyWait&) = delete;

    // Begins (true) or ends (false) a wait that others mark; waits may nest.
    static void Mark(bool waiting, bool quiet);

private:
    std::unique_ptr<wxWindowDisabler> m_disabler;
    // A disabled window loses the keyboard for good.
    wxWeakRef<wxWindow> m_focus;
};
