// The face of the texts that pages wrap by character count.
#include "PageFont.h"

#include <wx/fontenum.h>

wxFont PageFont(int pointSize, wxFontWeight weight)
{
    static const wxString face = [] {
        for (const char* name : {"Liberation Sans", "Nimbus Sans", "Arimo"})
            if (wxFontEnumerator::IsValidFacename(name))
                return wxString(name);
        return wxString();
    }();
    return wxFont(pointSize, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, weight, false, face);
}
