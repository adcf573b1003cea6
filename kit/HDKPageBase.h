// The base of the content pages: background, title, subtitle, description and the four page buttons.
#pragma once

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/font.h>
#include <wx/gdicmn.h>
#include <wx/panel.h>
#include <wx/string.h>

#include "KeyboardPage.h"

class HPTNotebook;
class wxBitmapButton;
class wxDC;

enum { ID_PAGE_SKIP = 3841, ID_PAGE_BACK = 3842, ID_PAGE_NEXT = 3843, ID_PAGE_EXIT = 3844 };

// The notebook lies at this height in the main frame; text rectangles are in frame coordinates.
constexpr int PAGE_TOP = 53;

class HDKPageBase : public wxPanel, public KeyboardPage
{
public:
    HDKPageBase(wxWindow* parent, int id);
    ~HDKPageBase() override;

    // Draws text wrapped into rect (frame coordinates) on a copy of the background and
    // puts the rectangle on the screen; outside the paint it only asks for a repaint.
    virtual void DrawTextInRect(wxString text, wxRect rect, wxFont font, wxColour colour);
    virtual void DrawTitle(wxString title);
    // The title band's text as it stands, without the selected model id in front.
    void DrawTitleText(const wxString& text);
    virtual void DrawSubtitle(wxString subtitle);
    virtual void DrawDescription(wxString description);
    virtual void OnSkip(wxCommandEvent& event);
    virtual void OnBack(wxCommandEvent& event);
    virtual void OnNext(wxCommandEvent& event);
    virtual void OnExit(wxCommandEvent& event);

    // Called by the main frame each time this page becomes the current one: a page
    // prepares what it shows here. Does nothing by default.
    virtual void OnPageShown() {}
    // What the main frame runs when this page becomes the current one: OnPageShown, then
    // the keyboard goes where a user starts on the page.
    void PageShown();
    // Next, where the page shows it.
    wxWindow* EnterButton() const override;

    // Hides Skip, Back, Next and Exit, for pages that bring buttons of their own.
    void HidePageButtons();

    // Selects the page registered under a page id.
    void SelectPage(int pageId);

    const wxBitmap& GetBackground() const { return m_background; }
    wxString GetTitle() const { return m_title; }
    wxString GetSubtitle() const { return m_subtitle; }
    wxString GetDescription() const { return m_description; }

protected:
    // The page's whole drawing, called by the base's paint and nowhere else: the
    // background, title, subtitle and description. A page that draws more overrides it
    // and calls this first.
    virtual void PaintPage(wxDC& dc);
    void OnButtonDefault(wxCommandEvent& event);
    // The lines DrawTextInRect draws into a rectangle of this width.
    static unsigned CharactersPerLine(int width) { return width > 0 ? unsigned(width) / 6 : 0; }

    HPTNotebook* m_notebook;
    wxBitmap m_background;
    wxString m_title;
    wxString m_subtitle;
    wxString m_description;
    wxBitmapButton* m_skipButton = nullptr;
    wxBitmapButton* m_backButton = nullptr;
    wxBitmapButton* m_nextButton = nullptr;
    wxBitmapButton* m_exitButton = nullptr;
    // The paint context while PaintPage runs; text drawing goes there then.
    wxDC* m_paintDC = nullptr;

private:
    void HandleSkip(wxCommandEvent& event) { OnSkip(event); }
    void HandleBack(wxCommandEvent& event) { OnBack(event); }
    void HandleNext(wxCommandEvent& event) { OnNext(event); }
    void HandleExit(wxCommandEvent& event) { OnExit(event); }
    void OnPaint(wxPaintEvent& event);

    wxDECLARE_CLASS(HDKPageBase);
    wxDECLARE_EVENT_TABLE();
};
