// Picture loading through the catalog and picture buttons sized to their picture.
#include "Pictures.h"

#include <wx/bmpbuttn.h>
#include <wx/filefn.h>
#include <wx/image.h>
#include <wx/intl.h>
#include <wx/module.h>
#include <wx/toplevel.h>

#include <dlfcn.h>

#include <cstdlib>
#include <map>
#include <utility>
#include <vector>

#include "Palette.h"

namespace {

// Every page is made at start and most share their buttons and backgrounds: each file
// is decoded once and its bitmap shared (a bitmap drawn on is copied first by wx).
// Pictures belong to the GUI thread; the cache is emptied before the toolkit ends.
struct PictureCache
{
    std::map<std::pair<wxBitmapType, wxString>, wxBitmap> pictures;
    // Focus rings by the picture they ring; the picture is kept so its data stays unique.
    std::map<const wxObjectRefData*, std::pair<wxBitmap, wxBitmap>> rings;
};

PictureCache& Cache()
{
    static PictureCache cache;
    return cache;
}

class PictureCacheModule : public wxModule
{
public:
    bool OnInit() override { return true; }
    void OnExit() override
    {
        Cache().pictures.clear();
        Cache().rings.clear();
    }

private:
    wxDECLARE_DYNAMIC_CLASS(PictureCacheModule);
};

wxIMPLEMENT_DYNAMIC_CLASS(PictureCacheModule, wxModule);

} // namespace

wxBitmap LoadPicture(const wxString& path, wxBitmapType type)
{
    const wxString file = wxGetTranslation(path);
    const auto key = std::make_pair(type, file);
    auto& pictures = Cache().pictures;
    const auto found = pictures.find(key);
    if (found != pictures.end())
        return found->second;
    wxBitmap picture;
    if (picture.LoadFile(file, type))
        pictures.emplace(key, picture);
    return picture;
}

wxBitmap LoadPictureIfPresent(const wxString& path, wxBitmapType type)
{
    return wxFileExists(wxGetTranslation(path)) ? LoadPicture(path, type) : wxBitmap();
}

wxBitmap FocusPicture(const wxBitmap& picture)
{
    if (!picture.IsOk())
        return picture;
    wxImage image = picture.ConvertToImage();
    if (!image.HasAlpha())
        image.InitAlpha(); // a mask colour becomes transparency
    const int w = image.GetWidth(), h = image.GetHeight();
    const auto visible = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < w && y < h && image.GetAlpha(x, y) >= 128;
    };
    // Visible pixels whose nearest hidden pixel (or the edge) is three steps away (two
    // pixels of the button stay outside the ring): the ring follows rounded corners
    // instead of cutting across them.
    std::vector<wxPoint> ring;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!visible(x, y))
                continue;
            bool nearEdge = false, atEdge = false;
            for (int dy = -3; dy <= 3; ++dy)
                for (int dx = -3; dx <= 3; ++dx)
                    if (!visible(x + dx, y + dy)) {
                        if (std::abs(dx) <= 2 && std::abs(dy) <= 2)
                            atEdge = true;
                        else
                            nearEdge = true;
                    }
            if (nearEdge && !atEdge)
                ring.emplace_back(x, y);
        }
    for (const wxPoint& p : ring) {
        const wxColour& colour = ((p.x + p.y) / 3) % 2 ? Palette::FOCUS_LIGHT : Palette::FOCUS_DARK;
        image.SetRGB(p.x, p.y, colour.Red(), colour.Green(), colour.Blue());
        image.SetAlpha(p.x, p.y, 255);
    }
    return wxBitmap(image);
}

namespace {

// The focus picture of a picture, made once for all buttons that show it.
const wxBitmap& SharedFocusPicture(const wxBitmap& picture)
{
    auto& rings = Cache().rings;
    auto found = rings.find(picture.GetRefData());
    if (found == rings.end())
        found = rings.emplace(picture.GetRefData(), std::make_pair(picture, FocusPicture(picture)))
                    .first;
    return found->second.second;
}

// A button's focus ring, kept with the button; drawn at the first keyboard use.
struct FocusRing : wxClientData
{
    wxBitmap normal;
    // The focus picture while the ring is not to be seen is the normal one, so the
    // button's own focus handling stays armed.
    const wxBitmap& For(wxWindow* button) const;
};

// Whether the window's top-level window shows where the focus is: the toolkit turns
// that on at the first key typed in it (a click or a new window leaves it off), so a
// ring appears once the keyboard is used, as the toolkit's own focus rings do.
bool FocusShown(wxWindow* window)
{
    using GetFocusVisible = int (*)(void* topLevelWindow);
    static const auto getFocusVisible =
        reinterpret_cast<GetFocusVisible>(dlsym(RTLD_DEFAULT, "gtk_window_get_focus_visible"));
    wxWindow* top = wxGetTopLevelParent(window);
    return !getFocusVisible || !top || !top->GetHandle() || getFocusVisible(top->GetHandle()) != 0;
}

const wxBitmap& FocusRing::For(wxWindow* button) const
{
    return FocusShown(button) ? SharedFocusPicture(normal) : normal;
}

} // namespace

void ShowFocusOn(wxBitmapButton* button)
{
    const wxBitmap normal = button->GetBitmapLabel();
    if (!normal.IsOk())
        return;
    auto* ring = dynamic_cast<FocusRing*>(button->GetClientObject());
    if (!ring) {
        ring = new FocusRing;
        button->SetClientObject(ring);
        // Bound after the button's own focus handling, so it runs first and the button
        // then shows the picture chosen here.
        button->Bind(wxEVT_SET_FOCUS, [button](wxFocusEvent& event) {
            const auto* own = static_cast<FocusRing*>(button->GetClientObject());
            button->SetBitmapFocus(own->For(button));
            event.Skip();
        });
    }
    ring->normal = normal;
    // The ring is drawn when the button takes the focus after the keyboard was used.
    button->SetBitmapFocus(button->HasFocus() ? ring->For(button) : normal);
}

wxBitmapButton* CreatePictureButton(wxWindow* parent, int id, const wxPoint& position,
                                    const wxString& picture, const wxString& second,
                                    ButtonPictureRole role)
{
    const wxBitmap normal = LoadPicture(picture);
    const wxBitmap other = LoadPicture(second);
    const wxSize size = normal.IsOk() ? normal.GetSize() : wxSize(0, 0);
    auto* button =
        new wxBitmapButton(parent, id, normal, position, size, wxBU_EXACTFIT | wxBORDER_NONE);
    if (other.IsOk()) {
        if (role == BUTTON_PRESSED)
            button->SetBitmapPressed(other);
        else
            button->SetBitmapHover(other);
    }
    ShowFocusOn(button);
    return button;
}
