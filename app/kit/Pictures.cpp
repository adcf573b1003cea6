// Picture loading through the catalog and picture buttons sized to their picture.
#include "Pictures.h"

#include <wx/bmpbuttn.h>
#include <wx/intl.h>

wxBitmap LoadPicture(const wxString& path)
{
    wxBitmap picture;
    // When the load fails, the returned bitmap is not valid, so callers test IsOk.
    picture.LoadFile(wxGetTranslation(path), wxBITMAP_TYPE_PNG);
    return picture;
}

wxBitmapButton* CreatePictureButton(wxWindow* parent, int id, const wxPoint& position,
                                    const wxString& picture, const wxString& second,
                                    ButtonPictureRole role)
{
    const wxBitmap normal = LoadPicture(picture);
    const wxBitmap other = LoadPicture(second);
    // If the first picture fails to load, the button is created at 0 x 0.
    const wxSize size = normal.IsOk() ? normal.GetSize() : wxSize(0, 0);
    auto* button = new wxBitmapButton(parent, id, normal, position, size,
                                      wxBU_EXACTFIT | wxBORDER_NONE);
    // If the second picture is missing, the button shows its normal picture in every state.
    if (other.IsOk()) {
        if (role == BUTTON_PRESSED)
            button->SetBitmapPressed(other);
        else
            button->SetBitmapHover(other);
    }
    return button;
}
