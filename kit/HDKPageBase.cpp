// Page base: the shared background, text drawing and page buttons of every content page.
#include "HDKPageBase.h"

#include <wx/bmpbuttn.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/intl.h>

#include "HPTAppBase.h"
#include "HPTNotebook.h"
#include "PageFont.h"
#include "Painting.h"
#include "Palette.h"
#include "Pictures.h"
#include "TextWrap.h"

wxIMPLEMENT_CLASS(HDKPageBase, wxPanel);

// The buttons reach the virtual On* handlers through the private Handle* methods, so derived pages
// override On* only.
wxBEGIN_EVENT_TABLE(HDKPageBase, wxPanel)
    EVT_BUTTON(ID_PAGE_SKIP, HDKPageBase::HandleSkip)
    EVT_BUTTON(ID_PAGE_BACK, HDKPageBase::HandleBack)
    EVT_BUTTON(ID_PAGE_NEXT, HDKPageBase::HandleNext)
    EVT_BUTTON(ID_PAGE_EXIT, HDKPageBase::HandleExit)
    EVT_PAINT(HDKPageBase::OnPaint)
wxEND_EVENT_TABLE()

HDKPageBase::HDKPageBase(wxWindow* parent, int id)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER,
              wxPanelNameStr),
      KeyboardPage(this), m_notebook(wxDynamicCast(parent, HPTNotebook))
{
    // If the picture fails to load, the background is not OK and DrawTextInRect draws nothing.
    m_background = LoadPicture("resource/panel_bg.png");
    // The page paints every pixel itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    m_skipButton = CreatePictureButton(this, ID_PAGE_SKIP, wxPoint(452, 363),
                                       "resource/btn_skip.png", "resource/btn_skip_on.png");
    m_backButton = CreatePictureButton(this, ID_PAGE_BACK, wxPoint(523, 363),
                                       "resource/btn_back.png", "resource/btn_back_on.png");
    m_nextButton = CreatePictureButton(this, ID_PAGE_NEXT, wxPoint(594, 363),
                                       "resource/btn_next.png", "resource/btn_next_on.png");
    m_exitButton = CreatePictureButton(this, ID_PAGE_EXIT, wxPoint(665, 363),
                                       "resource/btn_exit.png", "resource/btn_exit_on.png");
    // Skip starts hidden; a page that offers it shows it itself.
    m_skipButton->Hide();
}

HDKPageBase::~HDKPageBase() = default;

void HDKPageBase::HidePageButtons()
{
    for (wxBitmapButton* button : {m_skipButton, m_backButton, m_nextButton, m_exitButton})
        button->Hide();
}

void HDKPageBase::PageShown()
{
    OnPageShown();
    FocusStart();
}

wxWindow* HDKPageBase::EnterButton() const
{
    // The main frame gets no Enter target when a page has hidden Next.
    return m_nextButton->IsShown() ? m_nextButton : nullptr;
}

void HDKPageBase::SelectPage(int pageId)
{
    // m_notebook is null when the parent is not an HPTNotebook; selecting then does nothing.
    if (m_notebook)
        m_notebook->SelectPage(pageId);
}

void HDKPageBase::DrawTextInRect(wxString text, wxRect rect, wxFont font, wxColour colour)
{
    // Frame coordinates become page coordinates. For example, the title rectangle at y 70 becomes
    // the band at y 17.
    const wxRect band(rect.x, rect.y - PAGE_TOP, rect.width, rect.height);
    // Outside a paint, the call only invalidates the band. The paint that follows runs PaintPage,
    // which draws the stored strings again.
    if (m_paintDC == nullptr) {
        RefreshRect(band, false); // drawn by the paint this asks for
        return;
    }
    if (!m_background.IsOk())
        return;
    // A copy of its own: drawing never touches the stored background.
    wxBitmap canvas = m_background.GetSubBitmap(wxRect(wxPoint(0, 0), m_background.GetSize()));
    wxMemoryDC memory(canvas);
    memory.SetFont(font);
    memory.SetTextForeground(colour);
    // At 6 pixels per character, the 570-pixel title width wraps at 95 characters. Successive
    // lines sit 14 pixels apart.
    const std::vector<wxString> lines = WrapForDrawing(text, CharactersPerLine(rect.width));
    for (size_t k = 0; k < lines.size(); ++k)
        memory.DrawText(lines[k], rect.x, rect.y - PAGE_TOP + 14 * int(k));
    PutOnScreen(this, m_paintDC, memory, band);
}

void HDKPageBase::DrawTitle(wxString title)
{
    // Only the bare title is stored. The selected model id is read and put in front of it each
    // time the title is drawn.
    m_title = title;
    wxString text = g_App->GetSelectedModelID();
    if (!title.empty())
        text += " | " + title;
    DrawTitleText(text);
}

void HDKPageBase::DrawTitleText(const wxString& text)
{
    DrawTextInRect(text, wxRect(28, 70, 570, 24), PageFont(12, wxFONTWEIGHT_BOLD),
                   Palette::TITLE_BLUE);
}

void HDKPageBase::DrawSubtitle(wxString subtitle)
{
    m_subtitle = subtitle;
    DrawTextInRect(subtitle, wxRect(28, 95, 570, 24), PageFont(10, wxFONTWEIGHT_BOLD), *wxBLACK);
}

void HDKPageBase::DrawDescription(wxString description)
{
    m_description = description;
    DrawTextInRect(description, wxRect(28, 116, 647, 60), PageFont(10), *wxBLACK);
}

void HDKPageBase::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    // While the scope lives, m_paintDC refers to dc, so the Draw* calls made under PaintPage draw
    // directly instead of asking for another repaint.
    PaintScope scope(m_paintDC, dc);
    PaintPage(dc);
}

void HDKPageBase::PaintPage(wxDC& dc)
{
    if (m_background.IsOk())
        dc.DrawBitmap(m_background, 0, 0, true);
    // Draws the stored strings again. Each Draw* call stores its own argument, which leaves the
    // strings unchanged.
    DrawTitle(m_title);
    DrawSubtitle(m_subtitle);
    DrawDescription(m_description);
}

void HDKPageBase::OnButtonDefault(wxCommandEvent& event)
{
    // Skipping lets the button event go on to the handlers after the page, for example the
    // parent's. A page that overrides an On* method without calling this stops the event there.
    event.Skip();
}

void HDKPageBase::OnSkip(wxCommandEvent& event)
{
    OnButtonDefault(event);
}

void HDKPageBase::OnBack(wxCommandEvent& event)
{
    OnButtonDefault(event);
}

void HDKPageBase::OnNext(wxCommandEvent& event)
{
    OnButtonDefault(event);
}

void HDKPageBase::OnExit(wxCommandEvent& event)
{
    OnButtonDefault(event);
}
