// Where typing goes in pages and pop-ups: the first field, and Enter in a field.
#pragma once

class wxKeyEvent;
class wxWindow;

// Puts the keyboard in the first child of window (in creation order) that takes typing: a
// one-line text field that is shown, enabled and editable. False when there is none.
bool FocusFirstField(wxWindow* window);

// True for Enter (either key) typed in a one-line text field.
bool IsEnterInField(const wxKeyEvent& event);

// Clicks the button as the user does, when it is shown and enabled; false when it is not.
bool PressButton(wxWindow* button);

// Puts the keyboard in a text field with its whole text selected, to be typed again.
void SelectForRetyping(wxWindow* field);
