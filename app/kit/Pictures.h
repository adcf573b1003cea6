// Picture loading and picture buttons, for pages, pop-ups and plain panels alike.
#pragma once

#include <wx/bitmap.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

class wxBitmapButton;
class wxWindow;

// Loads a picture of the install folder's "resource" tree as PNG; the path goes
// through the translation catalog first, so a catalog can give a localised picture.
wxBitmap LoadPicture(const wxString& path);

// What a picture button's second ("_on") picture is shown for: pages light their
// buttons under the mouse, pop-ups show theirs pressed.
enum ButtonPictureRole { BUTTON_HOVER, BUTTON_PRESSED };

// Creates a picture button sized to its picture, with its second picture in that role.
wxBitmapButton* CreatePictureButton(wxWindow* parent, int id, const wxPoint& position,
                                    const wxString& picture, const wxString& second,
                                    ButtonPictureRole role = BUTTON_HOVER);
