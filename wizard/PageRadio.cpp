// Label-less page radios.
#include "PageRadio.h"

#include <wx/radiobut.h>

wxRadioButton* CreatePageRadio(wxWindow* page, int id, const wxPoint& position, long style)
{
    return new wxRadioButton(page, id, "", position, wxDefaultSize, style);
}
