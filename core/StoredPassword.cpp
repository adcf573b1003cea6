// Encoding and decoding of the passwords that the configuration and task files keep.
#include "StoredPassword.h"

#include <wx/base64.h>

#include <cstring>
#include <string>

#include "WireText.h"

wxString EncodeStoredPassword(const wxString& password)
{
    const std::string bytes = ToWire(password);
    return wxBase64Encode(bytes.data(), bytes.size());
}

wxString DecodeStoredPassword(const wxString& stored)
{
    if (stored.empty())
        return wxString();
    char area[1024] = {};
    // The decoder writes what it can before it reports a fault; that part is the result.
    const std::string text = stored.ToStdString(wxConvISO8859_1);
    wxBase64Decode(area, sizeof area - 1, text.c_str(), text.size(), wxBase64DecodeMode_Strict);
    return FromWire(area, strnlen(area, sizeof area));
}
