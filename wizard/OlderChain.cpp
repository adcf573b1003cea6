// The older install pages' shared helpers.
#include "OlderChain.h"

#include <wx/bmpbuttn.h>
#include <wx/intl.h>
#include <wx/sizer.h>

#include "HPTAppBase.h"
#include "Painting.h"
#include "Pictures.h"

namespace {

wxBitmap LoadBMP(const wxString& path)
{
    wxBitmap picture;
    if (wxFileExists(wxGetTranslation(path)))
        picture.LoadFile(wxGetTranslation(path), wxBITMAP_TYPE_BMP);
    return picture;
}

} // namespace

wxBoxSizer* OlderChain::ButtonRow(wxWindow* back, wxWindow* next, wxWindow* cancel)
{
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(back);
    buttons->AddSpacer(25);
    buttons->Add(next);
    buttons->AddSpacer(25);
    buttons->Add(cancel);
    return buttons;
}

wxBitmapButton* OlderChain::PictureButton(wxWindow* parent, int id, const wxString& stem,
                                          bool withDisabled)
{
    const wxString base = "resource/English/" + stem;
    const wxBitmap normal = LoadBMP(base + ".bmp");
    const wxBitmap pressed = LoadBMP(base + "_on.bmp");
    const wxSize size = normal.IsOk() ? normal.GetSize() : wxSize(80, 26);
    auto* button = new wxBitmapButton(parent, id, normal, wxDefaultPosition, size,
                                      wxBU_EXACTFIT | wxBORDER_NONE);
    if (pressed.IsOk())
        button->SetBitmapPressed(pressed);
    ShowFocusOn(button);
    if (withDisabled) {
        const wxBitmap disabled = LoadBMP(base + "_disable.bmp");
        if (disabled.IsOk())
            button->SetBitmapDisabled(disabled);
    }
    return button;
}

void OlderChain::Show(wxWindow* page, int pageId, const wxString& title)
{
    DrawTitle(page, title);
    Select(pageId);
}

void OlderChain::DrawTitle(wxWindow* page, const wxString& title)
{
    if (g_App)
        g_App->ShowPageTitle(title);
    else
        DrawPageTitle(title, wxGetTopLevelParent(page));
}

void OlderChain::Select(int pageId)
{
    if (g_App)
        g_App->SelectPage(pageId);
}

HPTController* OlderChain::Controller()
{
    return g_App ? &g_App->m_controller : nullptr;
}
