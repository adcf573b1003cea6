// A page whose keyboard follows the user: it starts at the page's first control when the page
// is shown, and Enter typed in a control presses the page's default button.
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
    // Puts the keyboard where a user starts on the page; the main frame calls it each time
    // the page becomes the current one.
    void FocusStart();

private:
    void OnCharHook(wxKeyEvent& event);

    wxWindow* m_page;
};
