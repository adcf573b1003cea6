// Helpers for tests that drive real windows under Xvfb: events as a user
// would cause them, modal answers, and screenshots kept as artefacts.
#pragma once

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/image.h>
#include <wx/string.h>
#include <wx/timer.h>
#include <wx/toplevel.h>
#include <wx/window.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "TestLoop.h"

class wxComboBox;
class wxRadioButton;
class wxTextCtrl;

namespace hdktest {

// Sends the button's click (wxEVT_BUTTON with its id) as the toolkit would.
void Click(wxWindow* button);

// A left click at a screen point made through a display connection of its own, as a user's
// click reaches the program: it may come from another thread while the GUI thread is blocked.
void ClickFromOutside(const wxPoint& at);
// Moves the pointer to a screen point the same way, as a user's rests on a button before
// the click: the toolkit may deliver a click that comes with the move before the pointer
// counts as inside while it is busy painting.
void PointFromOutside(const wxPoint& at);
// Points at the control's centre from outside, as above, until the control hears the pointer
// come in (a window just shown may not yet be on the screen where it will be), then clicks
// there. False, and no click, when the pointer never reached it within ms.
bool ClickOnScreen(wxWindow* control, int ms = 5000);
// The cursor the X server shows for the pointer now: its name, size and hot spot ("left_ptr
// 24x24 at 4,4"), which stay the same through an animated cursor's frames. Read through a
// display connection of its own, so from any thread; empty when it cannot be read.
std::string PointerCursor();

// Selects a radio as a click does: its value, then its event.
void Choose(wxRadioButton* radio);
// Selects a list entry as the user does: the selection, then the combo box's event.
void Choose(wxComboBox* combo, int entry);
// The text fields of a page in the order they were created.
std::vector<wxTextCtrl*> Fields(wxWindow* page);

// Delivers one tick of a timer to its owner, without waiting for real time.
void Tick(wxTimer& timer);

// Sends a key press: first the char hook (what application and dialog
// handlers see), then the key-down event to the window itself.
void PressKey(wxWindow* target, int keyCode);

// Sends an iconize (or restore) event to a top-level window.
void Iconize(wxTopLevelWindow* window, bool iconized = true);

// Runs action on the next modal dialog of type Dialog that opens within ms
// milliseconds (pop-ups open on top of each other, so the first modal dialog is not
// always the one wanted); a failure when none does and it was required. Call before
// the step that opens it. The watcher deletes itself.
template <class Dialog>
class ModalOfType : public wxTimer
{
public:
    ModalOfType(std::function<void(Dialog*)> action, int ms, bool required)
        : m_action(std::move(action)), m_left(ms / 20), m_required(required)
    {
        Start(20);
    }
    void Notify() override
    {
        for (wxWindow* top : wxTopLevelWindows) {
            auto* dialog = dynamic_cast<Dialog*>(top);
            if (dialog && dialog->IsModal() && dialog->IsShown()) {
                Stop();
                auto action = std::move(m_action);
                wxTheApp->CallAfter([action, dialog] { action(dialog); });
                wxTheApp->CallAfter([this] { delete this; });
                return;
            }
        }
        if (--m_left <= 0) {
            Stop();
            if (m_required)
                ADD_FAILURE() << "no modal dialog of the expected kind opened";
            wxTheApp->CallAfter([this] { delete this; });
        }
    }

private:
    std::function<void(Dialog*)> m_action;
    int m_left;
    bool m_required;
};

// Answers every modal dialog of type Dialog with the code answer as soon as it shows, and
// keeps its message, so that a dialog no step expected shows up as a failed check instead of
// a hanging test. Lives as long as the test that owns it.
template <class Dialog>
class AnswerEvery : public wxTimer
{
public:
    explicit AnswerEvery(int answer = wxID_OK) : m_answer(answer) { Start(20); }
    void Notify() override
    {
        for (wxWindow* top : wxTopLevelWindows) {
            auto* dialog = dynamic_cast<Dialog*>(top);
            if (dialog && dialog != m_answering && dialog->IsModal() && dialog->IsShown()) {
                m_answering = dialog;
                m_seen.push_back(dialog->GetMessage());
                wxTheApp->CallAfter([this, dialog] {
                    dialog->EndModal(m_answer);
                    m_answering = nullptr;
                });
            }
        }
    }
    wxString Last() const { return m_seen.empty() ? wxString() : m_seen.back(); }
    std::vector<wxString> m_seen;

private:
    int m_answer;
    Dialog* m_answering = nullptr;
};

// Runs action on the next modal dialog that opens within ms milliseconds
// (for example to press its OK button or call EndModal). Call before the
// code that shows the dialog.
void OnNextModal(std::function<void(wxDialog*)> action, int ms = 5000);

// The window's on-screen pixels, after pending paints are done.
wxImage Grab(wxWindow* window);
// The pixels of a rectangle of the screen as they are now.
wxImage GrabScreen(const wxRect& rect);
// How many pixels inside rect (its last row and column too) differ in colour between a and b.
int DifferingPixels(const wxImage& a, const wxImage& b, const wxRect& rect);
// True when a and b hold the same colours inside rect.
bool SamePixels(const wxImage& a, const wxImage& b, const wxRect& rect);

// Saves Grab(window) as PNG under the build folder's "test-artifacts";
// returns the path written (empty on failure).
wxString Screenshot(wxWindow* window, const wxString& name);

// The artefact folder (created on first use).
wxString ArtifactDir();

} // namespace hdktest
