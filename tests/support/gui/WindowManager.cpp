// openbox as the test display's window manager.
#include "WindowManager.h"

#include <csignal>
#include <sys/wait.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include "ChildProcess.h"
#include "TestLoop.h"

namespace hdktest {

namespace {

// A running window manager names its check window on the root window.
bool Managed()
{
    // Each call opens and closes a connection of its own to the display that DISPLAY names, so
    // nothing stays open between checks.
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    // With only_if_exists set, None comes back when no client has made the name yet; no manager
    // can have announced itself then, so the property is not read.
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    bool found = false;
    if (check != None) {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        // One 32-bit item of type window is asked for on the root; it counts as managed only when
        // exactly one window id came back.
        if (XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW,
                               &type, &format, &count, &after, &data) == Success)
            found = count == 1;
        if (data)
            XFree(data);
    }
    XCloseDisplay(display);
    return found;
}

} // namespace

WindowManager::WindowManager()
{
    m_pid = SpawnChild({"/usr/bin/openbox", "--sm-disable"});
    // m_up is false when the spawn failed or the check window did not appear within WaitFor's
    // limit of 5000.
    m_up = m_pid > 0 && WaitFor(Managed, 5000);
}

WindowManager::~WindowManager()
{
    if (m_pid <= 0)
        return;
    // The negative pid sends SIGTERM to the whole process group whose id is m_pid; waitpid then
    // reaps the direct child.
    kill(-m_pid, SIGTERM);
    waitpid(m_pid, nullptr, 0);
}

} // namespace hdktest
