// Passwords as the configuration file and the task file store them: Base64 of the
// password's 8-bit form.
#pragma once

#include <wx/string.h>

// Standard Base64 (no line breaks) of all the bytes of the password's 8-bit form.
wxString EncodeStoredPassword(const wxString& password);

// The password back from a stored value. The value is decoded strictly into a
// zero-filled area of 1024 bytes, at most 1023 bytes of it; a value that is faulty
// part-way gives what was decoded before the fault. The result is read up to its
// first zero byte. An empty value gives an empty password.
wxString DecodeStoredPassword(const wxString& stored);
