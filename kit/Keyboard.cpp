// Keyboard helpers shared by pages and pop-ups.
#include "Keyboard.h"

#include <wx/anybutton.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/event.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/window.h>

#include <functional>

namespace {

wxTextCtrl* OneLineField(wxObject* object)
{
    auto* field = dynamic_cast<wxTextCtrl*>(object);
    return field && !field->IsMultiLine() ? field : nullptr;
}

bool Usable(const wxWindow* window)
{
    return window != nullptr && window->IsShown() && window->IsEnabled();
}

// The first of page's descendants, in creation order, that `take` accepts; a hidden or
// disabled window is skipped with everything inside it.
wxWindow* FindControl(wxWindow* page, const std::function<wxWindow*(wxWindow*)>& take)
{
    for (wxWindow* child : page->GetChildren()) {
        if (!Usable(child) || child->IsTopLevel())
            continue;
        if (wxWindow* found = take(child))
            return found;
        if (wxWindow* found = FindControl(child, take))
            return found;
    }
    return nullptr;
}

wxWindow* TypingField(wxWindow* window)
{
    wxTextCtrl* field = OneLineField(window);
    return field && field->IsEditable() ? field : nullptr;
}

// A radio stands for its group: the keyboard goes to the chosen one, as Tab takes it there.
wxWindow* ChoiceControl(wxWindow* window)
{
    if (auto* radio = dynamic_cast<wxRadioButton*>(window)) {
        for (wxRadioButton* member = radio->GetFirstInGroup(); member;
             member = member->GetNextInGroup())
            if (member->GetValue())
                return Usable(member) ? member : nullptr;
        return radio;
    }
    if (dynamic_cast<wxComboBox*>(window) || dynamic_cast<wxChoice*>(window) ||
        dynamic_cast<wxCheckBox*>(window) || dynamic_cast<wxListCtrl*>(window) ||
        dynamic_cast<wxListBox*>(window))
        return window;
    return nullptr;
}

wxWindow* AnyButton(wxWindow* window)
{
    return dynamic_cast<wxAnyButton*>(window) ? window : nullptr;
}

} // namespace

void FocusPageStart(wxWindow* page, wxWindow* button)
{
    wxWindow* start = FindControl(page, TypingField);
    if (start == nullptr)
        start = FindControl(page, ChoiceControl);
    if (start == nullptr && button == nullptr)
        start = FindControl(page, AnyButton);
    else if (start == nullptr && Usable(button))
        start = button;
    if (start != nullptr)
        start->SetFocus();
    else
        FocusPageItself(page); // nothing to start at
}

void FocusPageItself(wxWindow* page)
{
    auto* panel = dynamic_cast<wxNavigationEnabled<wxWindow>*>(page);
    if (panel == nullptr)
        return;
    // GTK passes the keyboard of a page that has controls on to one of them: the page takes
    // it this once, and stays a way through to its controls for Tab.
    const bool controls = FindControl(page, [](wxWindow* window) {
                              return window->AcceptsFocusFromKeyboard() ? window : nullptr;
                          }) != nullptr;
    panel->SetCanFocus(true);
    panel->SetFocusIgnoringChildren();
    panel->SetCanFocus(!controls);
}

bool IsEnterForPage(const wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    if (key != WXK_RETURN && key != WXK_NUMPAD_ENTER)
        return false;
    wxObject* source = event.GetEventObject();
    return OneLineField(source) || dynamic_cast<wxComboBox*>(source) ||
           dynamic_cast<wxChoice*>(source) || dynamic_cast<wxCheckBox*>(source) ||
           dynamic_cast<wxRadioButton*>(source);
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
