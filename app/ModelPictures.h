// The pictures of the device models, as the network picture's slots and the device page show them.
#pragma once

#include <wx/bitmap.h>

class NAS;

// One picture per known model id (exact, case-sensitive) and a generic one for every other id.
// The device page's pictures carry "_p" behind the slot picture's name.
class ModelPictures
{
public:
    explicit ModelPictures(const char* suffix);

    const wxBitmap& For(const NAS* device) const;

private:
    enum { MODEL_COUNT = 8 };
    wxBitmap m_pictures[MODEL_COUNT];
};
