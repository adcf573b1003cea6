// Keyboard helpers shared by pages and pop-ups.
#include "Keyboard.h"

#include <wx/event.h>
#include <wx/textctrl.h>
#include <wx/window.h>

namespace {

wxTextCtrl* OneLineField(wxObject* object)
{
    auto* field = dynamic_cast<wxTextCtrl*>(object);
    return field && !field->IsMultiLine() ? field : nullptr;
}

} // namespace

bool FocusFirstField(wxWindow* window)
{
    for (wxWindow* child : window->GetChildren()) {
        wxTextCtrl* field = OneLineField(child);
        if (field && field->IsShown() && field->IsEnabled() && field->IsEditable()) {
            field->SetFocus();
            return true;
        }
    }
    return false;
}

bool IsEnterInField(const wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    return (key == WXK_RETURN || key == WXK_NUMPAD_ENTER) && OneLineField(event.GetEventObject());
}

bool PressButton(wxWindow* button)
{
    if (button == nullptr || !button->IsShownOnScreen() || !button->IsEnabled())
        return false;
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    click.SetEventObject(button);
    button->HandleWindowEvent(click);
    return true;
}

void SelectForRetyping(wxWindow* field)
{
    auto* text = dynamic_cast<wxTextCtrl*>(field);
    if (text == nullptr || !text->IsShownOnScreen())
        return;
    text->SetFocus();
    text->SelectAll();
}
