// Pages' keyboard: the first control, and Enter as the default button.
#include "KeyboardPage.h"

#include <wx/event.h>
#include <wx/window.h>

#include "Keyboard.h"

KeyboardPage::KeyboardPage(wxWindow* page) : m_page(page)
{
    // Enter typed in a control reaches its page first as the char hook.
    page->Bind(wxEVT_CHAR_HOOK, &KeyboardPage::OnCharHook, this);
}

void KeyboardPage::FocusStart()
{
    if (NextNeedsIntent())
        FocusPageItself(m_page);
    else
        FocusPageStart(m_page, EnterButton());
}

void KeyboardPage::OnCharHook(wxKeyEvent& event)
{
    if (!NextNeedsIntent() && IsEnterForPage(event) && PressButton(EnterButton()))
        return;
    event.Skip();
}
