// Logging in to a device's web server for the login token its pages take.
#pragma once

#include <wx/sckaddr.h>
#include <wx/string.h>

#include <cstdint>

// Posts the login form to address; the "authtok" cookie of the reply, or empty text on
// any failure. Blocks the calling thread: up to 10 seconds for the connection, then up to
// 10 seconds for the whole exchange; no window event is handled meanwhile.
wxString PostWebLogin(const wxString& user, const wxString& password, const wxSockAddress& address);

// PostWebLogin at ip (a dotted quad, never looked up) and port.
wxString WebLogin(const wxString& ip, const wxString& user, const wxString& password,
                  uint16_t port);

// The form encoding of a value over its UTF-8 bytes: letters, digits, "-", "." and "_"
// as they are, a blank as "+", every other byte as "%" and two hexadecimal digits.
wxString FormEncodeUTF8(const wxString& value);
