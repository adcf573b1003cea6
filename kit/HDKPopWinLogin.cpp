// Login pop-up: shaped picture window with user name, password and two check boxes.
#include "HDKPopWinLogin.h"

#include <wx/bmpbuttn.h>
#include <wx/checkbox.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/intl.h>
#include <wx/region.h>
#include <wx/textctrl.h>

#include "DrawnLabel.h"
#include "HDKPopWinWarning.h"
#include "Painting.h"
#include "Palette.h"
#include "Pictures.h"

namespace {

// The four entry controls: the bit that shows each, the bit that locks it, and the label
// drawn beside it. A control that is not shown is disabled as well.
const struct EntryControl
{
    // This bit in the caller's flags must be set for the control to be shown at all.
    int show;
    // This bit, when set, disables a control that is shown.
    int lock;
    // The window id used to find the control with FindWindow.
    int id;
    const char* label; // marked for translation
    // The label's top left, in the pop-up's client coordinates. These are the same points
    // AttachDrawnLabel uses, so a check box's drawn words and its click area line up.
    int labelX, labelY;
} g_EntryControls[] = {
    {LOGIN_SHOW_USER, LOGIN_LOCK_USER, ID_LOGIN_USER, wxTRANSLATE("User name:"), 30, 45},
    {LOGIN_SHOW_PASSWORD, LOGIN_LOCK_PASSWORD, ID_LOGIN_PASSWORD, wxTRANSLATE("Password:"), 30, 70},
    {LOGIN_SHOW_REMEMBER, LOGIN_LOCK_REMEMBER, ID_LOGIN_REMEMBER, wxTRANSLATE("Remember Me"), 50,
     110},
    {LOGIN_SHOW_GUEST, LOGIN_LOCK_GUEST, ID_LOGIN_GUEST, wxTRANSLATE("Guest"), 206, 110},
};

} // namespace

// Close and Cancel both end the pop-up through OnCancel. Every entry goes through a Handle* method
// into a virtual, so HDKPopWinLoginAuth can replace OnLogin.
wxBEGIN_EVENT_TABLE(HDKPopWinLogin, wxDialog)
    EVT_PAINT(HDKPopWinLogin::HandlePaint)
    EVT_SHOW(HDKPopWinLogin::OnShow)
    EVT_BUTTON(ID_LOGIN_CLOSE, HDKPopWinLogin::HandleCancel)
    EVT_BUTTON(ID_LOGIN_OK, HDKPopWinLogin::HandleLogin)
    EVT_BUTTON(ID_LOGIN_CANCEL, HDKPopWinLogin::HandleCancel)
    EVT_CHECKBOX(ID_LOGIN_GUEST, HDKPopWinLogin::HandleGuest)
    EVT_KEY_DOWN(HDKPopWinLogin::HandleKeyDown)
    // Esc typed in a field reaches the pop-up only through the char hook.
    EVT_CHAR_HOOK(HDKPopWinLogin::HandleKeyDown)
    EVT_TEXT_ENTER(ID_LOGIN_USER, HDKPopWinLogin::HandleTextEnter)
    EVT_TEXT_ENTER(ID_LOGIN_PASSWORD, HDKPopWinLogin::HandleTextEnter)
wxEND_EVENT_TABLE()

HDKPopWinLogin::HDKPopWinLogin(wxWindow* parent, const wxString& caption, int flags,
                               wxString* userOut, wxString* passwordOut, bool* rememberOut,
                               bool* guestOut)
    : wxDialog(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
               wxBORDER_NONE | wxWANTS_CHARS | wxFRAME_SHAPED, wxDialogNameStr),
      m_caption(caption), m_flags(flags), m_userOut(userOut), m_passwordOut(passwordOut),
      m_rememberOut(rememberOut), m_guestOut(guestOut)
{
    // Esc is ours: it ends the pop-up with 1, not with the dialog's cancel id.
    SetEscapeId(wxID_NONE);
    m_background = LoadPicture("resource/popup/login_bg.png");
    if (m_background.IsOk()) {
        m_background.SetMask(new wxMask(m_background, Palette::INFO_KEY));
        // The pixels of the key colour, matched exactly (tolerance 0), are cut out of the window.
        // If the picture fails to load, the window keeps its default rectangle and size.
        SetShape(wxRegion(m_background, Palette::INFO_KEY, 0));
        SetClientSize(m_background.GetSize());
    }
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    CentreOnParent(wxBOTH);

    // A null destination reads as false or empty. Saved texts are shown only when the caller
    // passes remember as true.
    const bool remember = rememberOut ? *rememberOut : false;
    wxString user, password;
    if (remember) {
        if (userOut)
            user = *userOut;
        if (passwordOut)
            password = *passwordOut;
    }
    const bool guest = guestOut ? *guestOut : false;

    m_user = new wxTextCtrl(this, ID_LOGIN_USER, user, wxPoint(120, 45), wxSize(130, 20),
                            wxTE_PROCESS_ENTER);
    m_password = new wxTextCtrl(this, ID_LOGIN_PASSWORD, password, wxPoint(120, 70),
                                wxSize(130, 20), wxTE_PROCESS_ENTER | wxTE_PASSWORD);
    // The check boxes have no text of their own; their words are painted by OnPaint beside them.
    m_remember = new wxCheckBox(this, ID_LOGIN_REMEMBER, wxEmptyString, wxPoint(30, 110));
    m_guest = new wxCheckBox(this, ID_LOGIN_GUEST, wxEmptyString, wxPoint(186, 110));
    // The words drawn beside a check box take its clicks too.
    for (const EntryControl& row : g_EntryControls)
        if (auto* box = dynamic_cast<wxCheckBox*>(FindWindow(row.id)))
            AttachDrawnLabel(box, wxGetTranslation(row.label), Palette::PopupFont(10),
                             wxPoint(row.labelX, row.labelY));
    // Set after AttachDrawnLabel, which fits and may move the boxes.
    m_remember->SetValue(remember);
    m_guest->SetValue(guest);

    m_loginButton =
        CreatePictureButton(this, ID_LOGIN_OK, wxPoint(173, 141), "resource/btn_login.png",
                            "resource/btn_login_on.png", BUTTON_PRESSED);
    m_cancelButton =
        CreatePictureButton(this, ID_LOGIN_CANCEL, wxPoint(244, 141), "resource/btn_cancel.png",
                            "resource/btn_cancel_on.png", BUTTON_PRESSED);
    m_closeButton =
        CreatePictureButton(this, ID_LOGIN_CLOSE, wxPoint(295, 7), "resource/popup/btn_close.png",
                            "resource/popup/btn_close_on.png", BUTTON_PRESSED);

    // Every table id exists, so FindWindow never returns null here. For example, flags of
    // SHOW_USER, SHOW_PASSWORD and LOCK_PASSWORD (0x31) leave the user field editable, show the
    // password field disabled, and hide and disable both check boxes.
    for (const EntryControl& row : g_EntryControls) {
        wxWindow* control = FindWindow(row.id);
        if (!(flags & row.show))
            control->Hide();
        if (!(flags & row.show) || (flags & row.lock))
            control->Disable();
    }
    // Runs after the table loop, so forcing guest wins over any show or lock bits: the guest box
    // ends up checked and locked, and both fields are disabled.
    if (flags & LOGIN_FORCE_GUEST) {
        m_guest->SetValue(true);
        m_guest->Disable();
        m_user->Disable();
        m_password->Disable();
    }
    // A guest passed in by the caller disables the fields but leaves the guest box as the flags
    // set it, so the user can uncheck it.
    if (guest) {
        m_user->Disable();
        m_password->Disable();
    }
    FocusFirstField();
}

void HDKPopWinLogin::FocusFirstField()
{
    // Checks the user field first, then the password field, and skips any field that is hidden or
    // disabled.
    for (wxWindow* field : {static_cast<wxWindow*>(m_user), static_cast<wxWindow*>(m_password)})
        if (field->IsShown() && field->IsEnabled()) {
            field->SetFocus();
            return;
        }
    m_loginButton->SetFocus();
}

void HDKPopWinLogin::OnShow(wxShowEvent& event)
{
    // A new top-level window gets the keyboard from the window manager, when there is
    // one; asking for it here also covers a desktop without one.
    if (event.IsShown()) {
        // Raise and focus are done only on showing; the event is skipped either way so the
        // toolkit's own show handling still runs.
        Raise();
        FocusFirstField();
    }
    event.Skip();
}

HDKPopWinLogin::~HDKPopWinLogin() = default;

void HDKPopWinLogin::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    // The whole background is drawn before the text. Each label is then drawn on its own copy,
    // which covers just its rectangle.
    if (m_background.IsOk())
        dc.DrawBitmap(m_background, 0, 0, true);
    PaintScope scope(m_paintDC, dc);
    DrawCaption(m_caption);
    // Labels follow the show bits, so a hidden control leaves no words behind.
    for (const EntryControl& row : g_EntryControls)
        if (m_flags & row.show)
            DrawLabel(wxGetTranslation(row.label), row.labelX, row.labelY);
}

void HDKPopWinLogin::DrawCaption(const wxString& caption)
{
    // Stored so a later paint can draw the same caption.
    m_caption = caption;
    // The band stops short of the close button, which is a window of its own.
    DrawTitleOnCopy(this, m_paintDC, m_background, caption, wxPoint(20, 10),
                    wxRect(20, 10, 570, 24));
}

void HDKPopWinLogin::DrawLabel(const wxString& text, int x, int y)
{
    if (!m_background.IsOk())
        return;
    // A full copy, so the stored background never gets text on it.
    wxBitmap canvas = m_background.GetSubBitmap(wxRect(wxPoint(0, 0), m_background.GetSize()));
    wxMemoryDC memory(canvas);
    memory.SetFont(Palette::PopupFont(10));
    memory.SetTextForeground(*wxBLACK);
    memory.DrawText(text, x, y);
    const wxSize extent = memory.GetTextExtent(text);
    // The rectangle is clipped to the picture. Text running past the pop-up's edge is copied only
    // as far as the canvas reaches.
    const wxRect line = wxRect(x, y, extent.x, extent.y).Intersect(wxRect(canvas.GetSize()));
    PutOnScreen(this, m_paintDC, memory, line);
}

void HDKPopWinLogin::OnKeyDown(wxKeyEvent& event)
{
    // Esc from any source ends with 1, the same result as Cancel and Close.
    if (event.GetKeyCode() == WXK_ESCAPE) {
        Finish(1);
        return;
    }
    // Keys that come from a child control are skipped on, so they still reach it. Keys from the
    // dialog itself stop here.
    if (event.GetEventObject() != this)
        event.Skip();
}

void HDKPopWinLogin::OnTextEnter(wxCommandEvent& event)
{
    // Enter in either field logs in, with the same checks as the Login button.
    OnLogin(event);
}

void HDKPopWinLogin::OnCancel(wxCommandEvent&)
{
    Finish(1);
}

void HDKPopWinLogin::OnGuest(wxCommandEvent&)
{
    // A guest needs no account, so both fields are disabled while the box is checked. A forced
    // guest box is disabled and never sends this event.
    const bool guest = m_guest->GetValue();
    m_user->Enable(!guest);
    m_password->Enable(!guest);
}

void HDKPopWinLogin::OnLogin(wxCommandEvent&)
{
    // On a fault the pop-up stays open with the entry as typed.
    if (!Validate())
        return;
    // Here the typed texts are kept even for a guest. HDKPopWinLoginAuth passes true to blank them
    // instead.
    WriteResults(false);
    Finish(0);
}

bool HDKPopWinLogin::Validate()
{
    const bool guest = m_guest->GetValue();
    wxString fault;
    // Only shown, unlocked fields are required, and none is required for a guest. The user name is
    // checked before the password, so only one warning appears.
    if (!guest && (m_flags & LOGIN_SHOW_USER) && !(m_flags & LOGIN_LOCK_USER) &&
        m_user->GetValue().empty())
        fault = _("Please enter username.");
    else if (!guest && (m_flags & LOGIN_SHOW_PASSWORD) && !(m_flags & LOGIN_LOCK_PASSWORD) &&
             m_password->GetValue().empty())
        fault = _("Please enter password.");
    if (fault.empty())
        return true;
    // The warning runs modally over this pop-up; validation returns false once it is closed.
    HDKPopWinWarning warning(this, fault);
    warning.ShowModal();
    return false;
}

void HDKPopWinLogin::WriteResults(bool emptyTextsForGuest)
{
    // Texts are blanked only when the caller asks for it and the guest box is checked. Remember
    // and guest are always written.
    const bool blank = emptyTextsForGuest && m_guest->GetValue();
    if (m_userOut)
        *m_userOut = blank ? wxString() : m_user->GetValue();
    if (m_passwordOut)
        *m_passwordOut = blank ? wxString() : m_password->GetValue();
    if (m_rememberOut)
        *m_rememberOut = m_remember->GetValue();
    if (m_guestOut)
        *m_guestOut = m_guest->GetValue();
}

void HDKPopWinLogin::EnableButtons(bool enable)
{
    // All three buttons change together, so the pop-up cannot be ended while they are disabled.
    m_closeButton->Enable(enable);
    m_loginButton->Enable(enable);
    m_cancelButton->Enable(enable);
}

void HDKPopWinLogin::Finish(int result)
{
    // Outside the modal loop the call does nothing, so a second Finish after the loop has ended is
    // harmless.
    if (IsModal())
        EndModal(result);
}
