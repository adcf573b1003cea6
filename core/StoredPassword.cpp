// Stored passwords of the configuration and task files.
#include "StoredPassword.h"

#include <cstring>

#include "Base64.h"
#include "WireText.h"

// Readers decode into a zero-filled area of this size and stop at its first zero byte.
static const size_t AREA_SIZE = 1024;

wxString EncodeStoredPassword(const wxString& password)
{
    const std::string bytes = ToWire(password);
    return wxString::FromAscii(
        Base64Encode(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()).c_str());
}

wxString DecodeStoredPassword(const wxString& stored)
{
    if (stored.empty())
        return wxString();
    unsigned char area[AREA_SIZE] = {};
    Base64DecodeStrict(area, AREA_SIZE - 1, ToWire(stored));
    const char* text = reinterpret_cast<const char*>(area);
    return FromWire(text, std::strlen(text));
}
