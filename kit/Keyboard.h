// Where typing goes in pages and pop-ups: where a page starts, and Enter in a control.
#pragma once

class wxKeyEvent;
class wxWindow;

// Puts the keyboard where a user starts on a page, looking at its controls in creation order
// (those inside a composite control too) that are shown and enabled: the first field that takes
// typing; else the first control that takes a choice (a combo box, a list, a check box, the
// chosen radio of a group); else `button`, the page's Next or OK, where it has one; on a page
// without one, its first button; else the page itself. So Back or Exit never has the keyboard
// unasked on a page that has a way on.
void FocusPageStart(wxWindow* page, wxWindow* button);

// Gives the keyboard to the page itself, not to any of its controls: Enter then presses
// nothing, and Tab goes to the page's first control.
void FocusPageItself(wxWindow* page);

// True for Enter (either key) typed where it means "go on": in a one-line text field, a combo
// box, a check box or a radio. Buttons, lists and grids keep their own meaning of Enter.
bool IsEnterForPage(const wxKeyEvent& event);

// Clicks the button as the user does, when it is shown and enabled; false when it is not.
bool PressButton(wxWindow* button);

// Puts the keyboard in a text field with its whole text selected, to be typed again.
void SelectForRetyping(wxWindow* field);
