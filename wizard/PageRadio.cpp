// Label-less page radios.
#include "PageRadio.h"

#include <wx/radiobut.h>

#include "DrawnLabel.h"
#include "PageFont.h"

wxRadioButton* CreatePageRadio(wxWindow* page, int id, const wxPoint& position,
                               const wxString& label, const wxPoint& labelAt, long style)
{
    // The radio has an empty label. AttachDrawnLabel draws the text in the 10-point page font at
    // labelAt.
    auto* radio = new wxRadioButton(page, id, "", position, wxDefaultSize, style);
    AttachDrawnLabel(radio, label, PageFont(10), labelAt);
    return radio;
}
