// The picture message box of the older install pages: an error icon, one or two lines and OK.
#pragma once

#include <wx/bitmap.h>
#include <wx/dialog.h>
#include <wx/string.h>

class wxBitmapButton;

class HPTMessageDlg : public wxDialog
{
public:
    HPTMessageDlg();

    void SetMessage(const wxString& message) { m_message = message; }
    wxString GetMessage() const { return m_message; }
    // The first and second line drawn: the text before the first line feed
    // and the rest after it (empty without a line feed).
    static void SplitMessage(const wxString& message, wxString& first, wxString& second);

    void OnPaint(wxPaintEvent& event);
    void OnKeyDown(wxKeyEvent& event);

    wxBitmap m_background;
    wxBitmap m_okPicture;
    wxBitmap m_okPressedPicture;
    wxBitmapButton* m_okButton = nullptr;
    wxString m_message;

private:
    wxDECLARE_EVENT_TABLE();
};
