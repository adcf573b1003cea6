// The shaped message pop-up with an OK button (and Cancel, where it asks) that the information,
// warning and question pop-ups share.
#pragma once

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/dialog.h>
#include <wx/string.h>

class wxBitmapButton;

class HDKPopWinMessage : public wxDialog
{
public:
    void SetMessage(wxString message) { m_message = message; }
    wxString GetMessage() const { return m_message; }
    // The lines the pop-up draws for its message.
    std::vector<wxString> GetMessageLines() const;

    void OnPaint(wxPaintEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnOK(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);

protected:
    HDKPopWinMessage(wxWindow* parent, wxString message, const wxString& background,
                     const wxColour& transparent, int okId);
    // Draws the message on a copy of the background into dc.
    void DrawMessage(wxDC& dc);
    // Puts Cancel where OK was and OK before it: the pop-up asks, and Cancel and Esc end it
    // with 1. It then starts at Cancel: Enter and Space answer Cancel until the user moves
    // to OK.
    void AddCancel(int cancelId);

    wxBitmap m_background;
    wxBitmap m_okPicture;
    wxString m_message;
    wxBitmapButton* m_okButton = nullptr;
    wxBitmapButton* m_cancelButton = nullptr;
    wxWindow* m_canvas = nullptr; // paints the picture and holds the button

private:
    // The button that has the keyboard when the pop-up opens: Cancel where it asks, else OK.
    wxBitmapButton* StartButton() const;
};
