// Picture loading and picture buttons, for pages, pop-ups and plain panels alike.
#pragma once

#include <wx/bitmap.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

class wxBitmapButton;
class wxWindow;

// Loads a picture of the install folder's "resource" tree (PNG unless told otherwise);
// the path goes through the translation catalog first, so a catalog can give a localised
// picture. Each file is decoded once: later calls share the first one's bitmap.
wxBitmap LoadPicture(const wxString& path, wxBitmapType type = wxBITMAP_TYPE_PNG);

// A picture that may be absent, as the older pages' BMP files: then no picture, and no
// error for the user.
wxBitmap LoadPictureIfPresent(const wxString& path, wxBitmapType type = wxBITMAP_TYPE_BMP);

// What a picture button's second ("_on") picture is shown for: pages light their
// buttons under the mouse, pop-ups show theirs pressed.
enum ButtonPictureRole { BUTTON_HOVER, BUTTON_PRESSED };

// The picture with a ring drawn two pixels inside the edge of its visible part (dashes
// of a dark and a light colour, seen on any button), for a button with the keyboard focus.
wxBitmap FocusPicture(const wxBitmap& picture);

// Gives a picture button its focus picture, made from its normal picture.
void ShowFocusOn(wxBitmapButton* button);

// Creates a picture button sized to its picture, with its second picture in that role
// and a focus ring while it has the keyboard focus.
wxBitmapButton* CreatePictureButton(wxWindow* parent, int id, const wxPoint& position,
                                    const wxString& picture, const wxString& second,
                                    ButtonPictureRole role = BUTTON_HOVER);
