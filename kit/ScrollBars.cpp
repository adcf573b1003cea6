// Overlay scroll bars off, through the toolkit the program runs on.
#include "ScrollBars.h"

#include <wx/window.h>

#include <dlfcn.h>

void KeepScrollBarsShown(wxWindow* scrolled)
{
    // The toolkit is already loaded with the program; its headers are not needed for
    // one call, so the function is looked up in it. The window's handle is its
    // scrolled-window widget when it has scroll bars.
    using SetOverlay = void (*)(void* scrolledWindow, int overlay);
    static const auto setOverlay = reinterpret_cast<SetOverlay>(
        dlsym(RTLD_DEFAULT, "gtk_scrolled_window_set_overlay_scrolling"));
    if (setOverlay && scrolled && scrolled->HasFlag(wxHSCROLL | wxVSCROLL) && scrolled->GetHandle())
        setOverlay(scrolled->GetHandle(), 0);
}
