// The label-less radio buttons of the wizard and configuration pages, whose texts the pages draw.
#pragma once

#include <wx/gdicmn.h>

class wxRadioButton;
class wxWindow;

// A radio without a label at `position`, in the toolkit's default size. It keeps no
// background of its own: the toolkit's default radio is wider than the gap to the text the
// page draws beside it, and the page's drawing must show through that margin.
wxRadioButton* CreatePageRadio(wxWindow* page, int id, const wxPoint& position, long style = 0);
