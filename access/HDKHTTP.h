// A small HTTP/1.0 client for the device's web login: the Host header carries the port,
// the address text is sent as recorded, reply cookies are collected, and no window
// event is handled while it waits (every wait ends after the client's time-out).
#pragma once

#include <wx/protocol/http.h>

class HDKHTTP : public wxHTTP
{
public:
    HDKHTTP();
    ~HDKHTTP() override;

    // Records the address and sets the Host header; opens no connection; true.
    bool Connect(const wxSockAddress& address, bool wait = true) override;
    // The IPv4 address of host (a dotted quad, never looked up) and port.
    virtual bool Connect(const wxString& host, unsigned short port, bool wait);
    using wxHTTP::Connect;

    // Connects (waiting up to 10 seconds), sends the request (POST when a post body is
    // set, else GET) and reads the reply's status and headers; the reply body stream,
    // or nullptr (GetError() says why).
    wxInputStream* GetInputStream(const wxString& path) override;

    // Sends the request and reads the status line and headers; true when the reply can be read.
    bool BuildRequest(const wxString& path, const wxString& method);
    // Reads the reply headers up to the empty line; false on a read failure.
    bool ParseHeaders();

    // The post body as bytes (the form text of the login).
    void SetPostBody(const wxString& body);
};
