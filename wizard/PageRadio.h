// The label-less radio buttons of the wizard and configuration pages, whose texts the pages draw.
#pragma once

#include <wx/gdicmn.h>
#include <wx/string.h>

class wxRadioButton;
class wxWindow;

// A radio without a label at `position`, as large as its indicator, centred on the line of
// the label text the page draws at `labelAt` (page coordinates) in its 10-point face; a
// click on that text chooses the radio.
wxRadioButton* CreatePageRadio(wxWindow* page, int id, const wxPoint& position,
                               const wxString& label, const wxPoint& labelAt, long style = 0);
