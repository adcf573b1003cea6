// A page whose keyboard follows the user: it starts at the page's first control when the page
// is shown, and Enter typed in a control presses the page's default button. A page whose Next
// cannot be undone has no default button.
#pragma once

class wxKeyEvent;
class wxWindow;

class KeyboardPage
{
public:
    // Binds Enter on page, the window this object is a part of.
    explicit KeyboardPage(wxWindow* page);
    virtual ~KeyboardPage() = default;
    KeyboardPage(const KeyboardPage&) = delete;
    KeyboardPage& operator=(const KeyboardPage&) = delete;

    // The button Enter presses: the page's Next, OK or Done; none by default (the page then
    // starts at its first button, which Enter presses as it presses any focused button).
    virtual wxWindow* EnterButton() const { return nullptr; }
    // True for a page whose Next cannot be undone (it erases the disks): the page starts with
    // the keyboard on itself, never on a button, and Enter presses nothing; Next then takes a
    // click, or Tab to it and Enter or Space. False by default.
    virtual bool NextNeedsIntent() const { return false; }
    // Puts the keyboard where a user starts on the page; the main frame calls it each time
    // the page becomes the current one.
    void FocusStart();

private:
    void OnCharHook(wxKeyEvent& event);

    wxWindow* m_page;
};
