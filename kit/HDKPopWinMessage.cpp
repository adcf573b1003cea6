// Shaped message pop-up: background, word-wrapped message and an OK button; Esc and OK end it with 0,
// or, where it asks, Cancel and Esc with 1.
#include "HDKPopWinMessage.h"

#include <wx/bmpbuttn.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/region.h>

#include <vector>

#include "Palette.h"
#include "Pictures.h"
#include "TextWrap.h"

HDKPopWinMessage::HDKPopWinMessage(wxWindow* parent, wxString message, const wxString& background,
                                   const wxColour& transparent, int okId)
    : wxDialog(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
               wxBORDER_NONE | wxWANTS_CHARS | wxFRAME_SHAPED, wxDialogNameStr),
      m_message(message)
{
    m_background = LoadPicture(background);
    if (m_background.IsOk()) {
        SetShape(wxRegion(m_background, transparent, 0));
        SetClientSize(m_background.GetSize());
    }
    CentreOnParent(wxBOTH);

    // The picture is painted by a child that covers the whole pop-up: a shaped
    // top-level window's own paint does not stay on the screen under GTK 3.
    m_canvas =
        new wxWindow(this, wxID_ANY, wxPoint(0, 0), GetClientSize(), wxBORDER_NONE | wxWANTS_CHARS);
    m_canvas->SetBackgroundStyle(wxBG_STYLE_PAINT);
    m_canvas->Bind(wxEVT_PAINT, &HDKPopWinMessage::OnPaint, this);

    m_okPicture = LoadPicture("resource/btn_ok.png");
    m_okButton = CreatePictureButton(m_canvas, okId, wxPoint(246, 141), "resource/btn_ok.png",
                                     "resource/btn_ok_on.png", BUTTON_PRESSED);
    // OK has the keyboard from the start (Cancel, where the pop-up asks; its focus ring shows
    // it); the pop-up asks for the keyboard itself on a desktop without a window manager.
    m_okButton->SetFocus();
    Bind(wxEVT_SHOW, [this](wxShowEvent& event) {
        if (event.IsShown()) {
            Raise();
            StartButton()->SetFocus();
        }
        event.Skip();
    });
}

void HDKPopWinMessage::AddCancel(int cancelId)
{
    const wxPoint right = m_okButton->GetPosition();
    m_cancelButton = CreatePictureButton(m_canvas, cancelId, right, "resource/btn_cancel.png",
                                         "resource/btn_cancel_on.png", BUTTON_PRESSED);
    // Both right-aligned where OK stood alone, OK first, 7 pixels apart.
    m_cancelButton->Move(right.x + m_okButton->GetSize().x - m_cancelButton->GetSize().x, right.y);
    m_okButton->Move(m_cancelButton->GetPosition().x - 7 - m_okButton->GetSize().x, right.y);
    m_cancelButton->SetFocus();
}

wxBitmapButton* HDKPopWinMessage::StartButton() const
{
    return m_cancelButton != nullptr ? m_cancelButton : m_okButton;
}

std::vector<wxString> HDKPopWinMessage::GetMessageLines() const
{
    return WrapForDrawing(m_message, 32);
}

void HDKPopWinMessage::DrawMessage(wxDC& dc)
{
    if (!m_background.IsOk())
        return;
    wxBitmap canvas = m_background.GetSubBitmap(wxRect(wxPoint(0, 0), m_background.GetSize()));
    wxMemoryDC memory(canvas);
    memory.SetFont(Palette::PopupFont(9));
    memory.SetTextForeground(*wxBLACK);
    const std::vector<wxString> lines = GetMessageLines();
    for (size_t k = 0; k < lines.size(); ++k)
        memory.DrawText(lines[k], 120, 50 + 14 * int(k));
    // The message band, kept inside the picture.
    const wxRect band = wxRect(20, 42, 647, 80).Intersect(wxRect(m_background.GetSize()));
    dc.Blit(band.GetPosition(), band.GetSize(), &memory, band.GetPosition(), wxCOPY);
}

void HDKPopWinMessage::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(m_canvas);
    if (m_background.IsOk())
        dc.DrawBitmap(m_background, 0, 0, true);
    DrawMessage(dc);
}

void HDKPopWinMessage::OnKeyDown(wxKeyEvent& event)
{
    // Esc, Enter and Space end the pop-up from whichever of its windows has the focus, as OK
    // does (Esc as Cancel does, and Enter and Space as the focused button does, where it asks,
    // or the button it started at when neither has the focus), and go no further (the main
    // frame behind must not see them).
    wxWindow* focus = wxWindow::FindFocus();
    wxWindow* answer = focus == m_okButton || focus == m_cancelButton ? focus : StartButton();
    const bool onCancel = m_cancelButton != nullptr && answer == m_cancelButton;
    switch (event.GetKeyCode()) {
    case WXK_ESCAPE:
        if (IsModal())
            EndModal(m_cancelButton != nullptr ? 1 : 0);
        return;
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
    case WXK_SPACE:
        if (IsModal())
            EndModal(onCancel ? 1 : 0);
        return;
    case WXK_TAB: {
        // The buttons are the only stops; the key has just made the focus visible, so the
        // button takes its ring now.
        wxBitmapButton* next = m_cancelButton != nullptr && !onCancel ? m_cancelButton : m_okButton;
        next->SetFocus();
        ShowFocusOn(next);
        return;
    }
    default:
        event.Skip();
    }
}

void HDKPopWinMessage::OnOK(wxCommandEvent&)
{
    if (IsModal())
        EndModal(0);
}

void HDKPopWinMessage::OnCancel(wxCommandEvent&)
{
    if (IsModal())
        EndModal(1);
}
