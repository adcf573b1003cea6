// The login pop-up: asks for a device account (user name, password, "Remember Me", "Guest").
#pragma once

#include <wx/bitmap.h>
#include <wx/dialog.h>
#include <wx/string.h>

class wxBitmapButton;
class wxCheckBox;
class wxDC;
class wxMemoryDC;
class wxRect;
class wxTextCtrl;

// Option bits with which callers show, lock or force the pop-up's controls.
// A control whose show bit is clear is hidden and disabled.
enum LoginFlags {
    LOGIN_SHOW_USER = 0x1,
    LOGIN_LOCK_USER = 0x2,
    LOGIN_SHOW_PASSWORD = 0x10,
    LOGIN_LOCK_PASSWORD = 0x20,
    LOGIN_SHOW_REMEMBER = 0x100,
    LOGIN_LOCK_REMEMBER = 0x200,
    LOGIN_SHOW_GUEST = 0x1000,
    LOGIN_LOCK_GUEST = 0x2000,
    LOGIN_FORCE_GUEST = 0x4000
};

enum {
    ID_LOGIN_USER = 15873,
    ID_LOGIN_PASSWORD = 15874,
    ID_LOGIN_REMEMBER = 15875,
    ID_LOGIN_GUEST = 15876,
    ID_LOGIN_CLOSE = 15877,
    ID_LOGIN_OK = 15878,
    ID_LOGIN_CANCEL = 15879
};

// Shown modally on the caller's stack: ShowModal() gives 0 when the user logged in
// (the destinations then hold the entry) and 1 when the user cancelled.
class HDKPopWinLogin : public wxDialog
{
public:
    HDKPopWinLogin(wxWindow* parent, const wxString& caption, int flags, wxString* userOut,
                   wxString* passwordOut, bool* rememberOut, bool* guestOut);
    ~HDKPopWinLogin() override;

    virtual void OnPaint(wxPaintEvent& event);
    virtual void OnLogin(wxCommandEvent& event);
    virtual void OnCancel(wxCommandEvent& event);
    virtual void OnKeyDown(wxKeyEvent& event);
    virtual void OnTextEnter(wxCommandEvent& event);
    virtual void OnGuest(wxCommandEvent& event);

    void DrawCaption(const wxString& caption);
    void DrawLabel(const wxString& text, int x, int y);

    wxTextCtrl* GetUserField() const { return m_user; }
    wxTextCtrl* GetPasswordField() const { return m_password; }
    wxCheckBox* GetRememberBox() const { return m_remember; }
    wxCheckBox* GetGuestBox() const { return m_guest; }
    wxBitmapButton* GetLoginButton() const { return m_loginButton; }
    wxBitmapButton* GetCancelButton() const { return m_cancelButton; }
    wxBitmapButton* GetCloseButton() const { return m_closeButton; }

protected:
    // Shows the first fault of the entry in a warning pop-up; true when there is none.
    bool Validate();
    // Writes the entry to the caller's destinations; asGuest writes empty texts.
    void WriteResults(bool emptyTextsForGuest);
    void EnableButtons(bool enable);
    // Puts the keyboard in the first field that takes typing (the login button when none does).
    void FocusFirstField();
    // Ends the modal loop, if it still runs.
    void Finish(int result);

    wxBitmap m_background;
    wxTextCtrl* m_user = nullptr;
    wxTextCtrl* m_password = nullptr;
    wxCheckBox* m_remember = nullptr;
    wxCheckBox* m_guest = nullptr;
    wxString m_caption;
    int m_flags;
    wxBitmapButton* m_closeButton = nullptr;
    wxBitmapButton* m_loginButton = nullptr;
    wxBitmapButton* m_cancelButton = nullptr;
    wxString* m_userOut;
    wxString* m_passwordOut;
    bool* m_rememberOut;
    bool* m_guestOut;
    wxDC* m_paintDC = nullptr; // the paint context while OnPaint runs

private:
    void OnShow(wxShowEvent& event);
    // The table entries reach the handlers through the virtual calls.
    void HandlePaint(wxPaintEvent& event) { OnPaint(event); }
    void HandleLogin(wxCommandEvent& event) { OnLogin(event); }
    void HandleCancel(wxCommandEvent& event) { OnCancel(event); }
    void HandleKeyDown(wxKeyEvent& event) { OnKeyDown(event); }
    void HandleTextEnter(wxCommandEvent& event) { OnTextEnter(event); }
    void HandleGuest(wxCommandEvent& event) { OnGuest(event); }

    wxDECLARE_EVENT_TABLE();
};
