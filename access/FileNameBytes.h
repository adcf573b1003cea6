// Names as Linux keeps them: bytes, not necessarily UTF-8. A name read from the disk
// or a saved file becomes text by UTF-8 where it is valid; every other byte becomes
// one of the code points U+DC80 to U+DCFF, which valid UTF-8 never yields, so the
// text turns back into exactly the bytes it came from.
#pragma once

#include <string>

#include <wx/string.h>

wxString NameFromBytes(const std::string& bytes);
std::string NameToBytes(const wxString& text);

// The text with each kept byte shown as the Latin-1 character of that byte, for a
// label (the toolkit cannot draw the stand-in code points).
wxString NameForDisplay(const wxString& text);
