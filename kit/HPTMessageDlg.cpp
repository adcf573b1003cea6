// Message box of the older install pages, drawn from BMP pictures.
#include "HPTMessageDlg.h"

#include <wx/bmpbuttn.h>
#include <wx/dcclient.h>
#include <wx/intl.h>

#include "Palette.h"
#include "Pictures.h"

// OK's click has no entry here: its id is wxID_OK, which is left to wxDialog's standard handling.
wxBEGIN_EVENT_TABLE(HPTMessageDlg, wxDialog)
    EVT_PAINT(HPTMessageDlg::OnPaint)
    EVT_CHAR_HOOK(HPTMessageDlg::OnKeyDown)
wxEND_EVENT_TABLE()

HPTMessageDlg::HPTMessageDlg()
    : wxDialog(nullptr, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
               wxBORDER_SIMPLE | wxWANTS_CHARS)
{
    // The client area takes the background's size; without the picture the dialog keeps its
    // default size.
    m_background = LoadPicture("resource/message_bg.bmp", wxBITMAP_TYPE_BMP);
    if (m_background.IsOk())
        SetClientSize(m_background.GetSize());
    // The paint handler covers the whole area itself, so the background is not erased before it.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    CentreOnScreen();
    m_okPicture = LoadPicture("resource/English/i_ok.bmp", wxBITMAP_TYPE_BMP);
    m_okPressedPicture = LoadPicture("resource/English/i_ok_on.bmp", wxBITMAP_TYPE_BMP);
    // Without the OK picture the button is made with no size.
    const wxSize size = m_okPicture.IsOk() ? m_okPicture.GetSize() : wxSize(0, 0);
    m_okButton = new wxBitmapButton(this, wxID_OK, m_okPicture, wxPoint(130, 150), size,
                                    wxBU_EXACTFIT | wxBORDER_NONE);
    if (m_okPressedPicture.IsOk())
        m_okButton->SetBitmapPressed(m_okPressedPicture);
    // The ring and the focus are set at once, so Enter and Space answer OK from the start.
    ShowFocusOn(m_okButton);
    m_okButton->SetFocus();
}

void HPTMessageDlg::OnKeyDown(wxKeyEvent& event)
{
    // The one answer: Enter and Space give OK wherever the focus is.
    switch (event.GetKeyCode()) {
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
    case WXK_SPACE:
        if (IsModal())
            EndModal(wxID_OK);
        // Only these three keys are handled; every other key, Esc among them, is skipped on.
        return;
    default:
        event.Skip();
    }
}

void HPTMessageDlg::SplitMessage(const wxString& message, wxString& first, wxString& second)
{
    // Only the first feed splits: "a\nb\nc" gives "a" and "b\nc".
    const int feed = message.Find('\n');
    if (feed == wxNOT_FOUND) {
        first = message;
        second.clear();
    } else {
        first = message.Left(feed);
        second = message.Mid(feed + 1);
    }
}

void HPTMessageDlg::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    if (m_background.IsOk())
        dc.DrawBitmap(m_background, 0, 0, true);
    dc.SetFont(Palette::PopupFont(10));
    dc.SetTextForeground(Palette::MESSAGE_GREY);
    wxString first, second;
    SplitMessage(m_message, first, second);
    dc.DrawText(first, 70, 50);
    // A message ending in a feed still draws an empty second line.
    if (m_message.Find('\n') != wxNOT_FOUND)
        dc.DrawText(second, 70, 70);
    // The icon is loaded from its file again on every paint.
    const wxBitmap icon = LoadPicture("resource/s_error.bmp", wxBITMAP_TYPE_BMP);
    if (icon.IsOk())
        dc.DrawBitmap(icon, 32, 43, false);
    // Each paint puts the button back at (130, 150) at the picture's size.
    if (m_okPicture.IsOk())
        m_okButton->SetSize(130, 150, m_okPicture.GetWidth(), m_okPicture.GetHeight());
}
