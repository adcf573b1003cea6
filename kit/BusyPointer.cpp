// The busy cursor on the program's top-level windows, set with the X server directly.
#include "BusyPointer.h"

#include <wx/cursor.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <dlfcn.h>

namespace {

// The three toolkit calls that lead from a window to its X window and from the toolkit's
// cursor to the X cursor, looked up in the toolkit the program runs on.
struct ToolkitCalls
{
    using GetWindow = void* (*)(void* widget);
    using GetWindowXID = unsigned long (*)(void* window);
    using GetCursorXID = unsigned long (*)(void* cursor);

    GetWindow window = reinterpret_cast<GetWindow>(dlsym(RTLD_DEFAULT, "gtk_widget_get_window"));
    GetWindowXID windowXID =
        reinterpret_cast<GetWindowXID>(dlsym(RTLD_DEFAULT, "gdk_x11_window_get_xid"));
    GetCursorXID cursorXID =
        reinterpret_cast<GetCursorXID>(dlsym(RTLD_DEFAULT, "gdk_x11_cursor_get_xcursor"));

    bool Found() const { return window && windowXID && cursorXID; }
};

const ToolkitCalls& Toolkit()
{
    static const ToolkitCalls calls;
    return calls;
}

// The X display the program shows its windows on, or null (another kind of display).
Display* XDisplayOfProgram()
{
    const wxDisplayInfo info = wxGetDisplayInfo();
    return info.type == wxDisplayX11 ? static_cast<Display*>(info.dpy) : nullptr;
}

// Sets (or, with None, takes away) cursor on every top-level window that has an X window. The
// toolkit sets its cursors per pointer device, which comes before a window's own cursor: both
// are set here.
void SetOnEveryWindow(Display* display, Cursor cursor)
{
    int pointer = 0;
    const bool perDevice = XIGetClientPointer(display, None, &pointer) && pointer != 0;
    for (wxWindow* top : wxTopLevelWindows) {
        void* window = top->GetHandle() ? Toolkit().window(top->GetHandle()) : nullptr;
        if (window == nullptr)
            continue; // not realised: it has no X window yet
        const Window xid = Toolkit().windowXID(window);
        if (cursor == None) {
            XUndefineCursor(display, xid);
            if (perDevice)
                XIUndefineCursor(display, pointer, xid);
        } else {
            XDefineCursor(display, xid, cursor);
            if (perDevice)
                XIDefineCursor(display, pointer, xid, cursor);
        }
    }
    XFlush(display);
}

int g_depth = 0;

} // namespace

void BusyPointer::Begin()
{
    if (++g_depth > 1)
        return;
    Display* display = XDisplayOfProgram();
    const wxCursor* busy = wxHOURGLASS_CURSOR;
    if (display == nullptr || !Toolkit().Found() || busy == nullptr || !busy->IsOk())
        return;
    SetOnEveryWindow(display, Toolkit().cursorXID(busy->GetCursor()));
}

void BusyPointer::End()
{
    if (g_depth == 0 || --g_depth > 0)
        return;
    // Every window's own cursor is the toolkit's again, which it sets as it ends its busy cursor.
    if (Display* display = XDisplayOfProgram(); display != nullptr && Toolkit().Found())
        SetOnEveryWindow(display, None);
}
