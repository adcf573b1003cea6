// Event, modal and screenshot helpers for window tests.
#include "GuiTest.h"

#include <wx/app.h>
#include <wx/combobox.h>
#include <wx/filename.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <memory>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xfixes.h>
#include <X11/Xutil.h>

namespace hdktest {

void Click(wxWindow* button)
{
    // ProcessEvent runs the handler synchronously, so any modal dialog the click opens is already
    // running when this returns, hence watchers are set before.
    wxCommandEvent event(wxEVT_BUTTON, button->GetId());
    event.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(event);
}

void Choose(wxRadioButton* radio)
{
    // The value is set before the event so a handler that reads the radio sees it selected.
    radio->SetValue(true);
    wxCommandEvent event(wxEVT_RADIOBUTTON, radio->GetId());
    event.SetEventObject(radio);
    event.SetInt(1);
    radio->GetEventHandler()->ProcessEvent(event);
}

void Choose(wxComboBox* combo, int entry)
{
    // The selection comes first so a handler that reads the combo box sees the entry already
    // chosen.
    combo->SetSelection(entry);
    wxCommandEvent event(wxEVT_COMBOBOX, combo->GetId());
    event.SetEventObject(combo);
    event.SetInt(entry);
    combo->GetEventHandler()->ProcessEvent(event);
}

std::vector<wxTextCtrl*> Fields(wxWindow* page)
{
    std::vector<wxTextCtrl*> fields;
    // Only direct children are looked at; fields inside a nested panel are not returned.
    for (wxWindow* child : page->GetChildren())
        if (auto* field = wxDynamicCast(child, wxTextCtrl))
            fields.push_back(field);
    return fields;
}

void Tick(wxTimer& timer)
{
    // Calls Notify directly, so the timer need not be running and no real time passes.
    timer.Notify();
}

void PressKey(wxWindow* target, int keyCode)
{
    wxKeyEvent hook(wxEVT_CHAR_HOOK);
    hook.m_keyCode = keyCode;
    hook.SetEventObject(target);
    hook.SetId(target->GetId());
    // Key-down is not sent when a char-hook handler took the key and did not allow the next event.
    if (target->GetEventHandler()->ProcessEvent(hook) && !hook.IsNextEventAllowed())
        return;
    wxKeyEvent down(wxEVT_KEY_DOWN);
    down.m_keyCode = keyCode;
    down.SetEventObject(target);
    down.SetId(target->GetId());
    target->GetEventHandler()->ProcessEvent(down);
}

void Iconize(wxTopLevelWindow* window, bool iconized)
{
    // A synthetic event only: the window's real iconized state does not change.
    wxIconizeEvent event(window->GetId(), iconized);
    event.SetEventObject(window);
    window->GetEventHandler()->ProcessEvent(event);
}

void OnNextModal(std::function<void(wxDialog*)> action, int ms)
{
    // Not required, so no failure when no dialog opens; the watcher deletes itself either way.
    new ModalOfType<wxDialog>(std::move(action), ms, false);
}

namespace {

// Moves the pointer to a screen point through a display connection of its own, then clicks
// there when asked.
void PointerFromOutside(const wxPoint& at, bool click)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return;
    // Screen -1 moves the pointer on the display's current screen.
    XTestFakeMotionEvent(display, -1, at.x, at.y, CurrentTime);
    if (click) {
        XTestFakeButtonEvent(display, 1, True, CurrentTime);
        XTestFakeButtonEvent(display, 1, False, CurrentTime);
    }
    // Flushes the fake events to the server before the connection closes.
    XSync(display, False);
    XCloseDisplay(display);
}

} // namespace

void ClickFromOutside(const wxPoint& at)
{
    PointerFromOutside(at, true);
}

void PointFromOutside(const wxPoint& at)
{
    PointerFromOutside(at, false);
}

bool ClickOnScreen(wxWindow* control, int ms)
{
    // Shared because the bound handler stays on the control after this function returns.
    auto entered = std::make_shared<bool>(false);
    control->Bind(wxEVT_ENTER_WINDOW, [entered](wxMouseEvent& event) {
        *entered = true;
        event.Skip();
    });
    const auto centre = [control] {
        // Read anew on every try, so a window still moving is aimed at where it is now.
        const wxRect rect = control->GetScreenRect();
        return rect.GetPosition() + rect.GetSize() / 2;
    };
    // Each round points once, then waits 200 ms: the default 5000 ms gives at most 25 rounds.
    for (int waited = 0; !*entered && waited < ms; waited += 200) {
        PointFromOutside(centre());
        WaitFor([&] { return *entered; }, 200);
    }
    if (!*entered)
        return false;
    ClickFromOutside(centre());
    return true;
}

std::string PointerCursor()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return std::string();
    std::string shape;
    // Empty when the server gives no cursor image; a cursor with no name still starts with a
    // space.
    if (XFixesCursorImage* cursor = XFixesGetCursorImage(display)) {
        shape = std::string(cursor->name ? cursor->name : "") + " " +
                std::to_string(cursor->width) + "x" + std::to_string(cursor->height) + " at " +
                std::to_string(cursor->xhot) + "," + std::to_string(cursor->yhot);
        XFree(cursor);
    }
    XCloseDisplay(display);
    return shape;
}

wxImage Grab(wxWindow* window)
{
    // Paints are forced and then given 150 ms, so the grab sees them on screen.
    window->Refresh();
    window->Update();
    Pump(150);
    return GrabScreen(window->GetScreenRect());
}

wxImage GrabScreen(const wxRect& rect)
{
    // Read the pixels from the X server itself: a wxScreenDC source is a
    // cairo surface of the root window that keeps its first snapshot, so a
    // second grab in the same process would return stale pixels.
    wxImage image;
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return image;
    XImage* shot = XGetImage(display, DefaultRootWindow(display), rect.x, rect.y,
                             unsigned(rect.width), unsigned(rect.height), AllPlanes, ZPixmap);
    // An empty image comes back when the display cannot be opened or the rectangle cannot be read.
    if (shot) {
        image.Create(rect.width, rect.height);
        for (int y = 0; y < rect.height; ++y)
            for (int x = 0; x < rect.width; ++x) {
                const unsigned long pixel = XGetPixel(shot, x, y);
                // Takes red from bits 16 to 23: 0x336699 gives red 0x33, green 0x66, blue 0x99.
                image.SetRGB(x, y, (pixel >> 16) & 0xff, (pixel >> 8) & 0xff, pixel & 0xff);
            }
        XDestroyImage(shot);
    }
    XCloseDisplay(display);
    return image;
}

int DifferingPixels(const wxImage& a, const wxImage& b, const wxRect& rect)
{
    int count = 0;
    // Bounds are inclusive: a 10 by 10 rect at 0,0 compares 100 pixels; rect must lie inside both
    // images.
    for (int y = rect.y; y <= rect.GetBottom(); ++y)
        for (int x = rect.x; x <= rect.GetRight(); ++x)
            count += a.GetRed(x, y) != b.GetRed(x, y) || a.GetGreen(x, y) != b.GetGreen(x, y) ||
                     a.GetBlue(x, y) != b.GetBlue(x, y);
    return count;
}

bool SamePixels(const wxImage& a, const wxImage& b, const wxRect& rect)
{
    return DifferingPixels(a, b, rect) == 0;
}

wxString ArtifactDir()
{
    wxString dir = wxString(HDK_BUILD_DIR) + "/test-artifacts";
    if (!wxFileName::DirExists(dir))
        wxFileName::Mkdir(dir, 0755, wxPATH_MKDIR_FULL);
    return dir;
}

wxString Screenshot(wxWindow* window, const wxString& name)
{
    const wxString path = ArtifactDir() + "/" + name + ".png";
    // An existing artefact of the same name is overwritten; a failed save gives an empty path.
    return Grab(window).SaveFile(path, wxBITMAP_TYPE_PNG) ? path : wxString();
}

} // namespace hdktest
