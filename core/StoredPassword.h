// Passwords as the configuration and task files store them: Base64 of their 8-bit form.
#pragma once

#include <wx/string.h>

// The standard Base64 text (no line breaks) of all the bytes of the password's 8-bit form.
wxString EncodeStoredPassword(const wxString& password);

// The password a stored value stands for: the value is decoded strictly into a zero-filled
// area of 1024 bytes (at most 1023 bytes written) and read up to the first zero byte. An
// empty value gives an empty password; a damaged value gives what was decoded before the fault.
wxString DecodeStoredPassword(const wxString& stored);
