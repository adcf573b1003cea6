// A small HTTP/1.0 client for the device's web login: the Host header carries the port,
// the address text is sent as recorded, reply cookies are collected, and no window
// event is handled while it waits. The whole exchange ends by one deadline, and a reply's
// header lines and their number are bounded: a slow or endless server costs neither time
// nor memory beyond them.
#pragma once

#include <chrono>
#include <cstddef>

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
    // set, else GET) and reads the reply's status and headers, all before the deadline of
    // EXCHANGE_SECONDS after the connection; the reply body stream, or nullptr (GetError()
    // says why).
    wxInputStream* GetInputStream(const wxString& path) override;

    // Sends the request and reads the status line and headers; true when the reply can be read.
    bool BuildRequest(const wxString& path, const wxString& method);
    // Reads the reply headers up to the empty line; false on a read failure, at the deadline,
    // or for a line or a count of lines beyond the bounds.
    bool ParseHeaders();

    // Reads the body to its end (its announced size, or the server closing) and keeps none
    // of it; false when the deadline came first.
    bool DiscardBody();

    // The post body as bytes (the form text of the login).
    void SetPostBody(const wxString& body);

    // The whole exchange after the connection; a header line; the lines of a header.
    static constexpr int EXCHANGE_SECONDS = 10;
    static constexpr size_t MAX_HEADER_LINE = 8192;
    static constexpr int MAX_HEADER_LINES = 100;

private:
    // Waits up to the deadline for input or the connection's end; false when it passed.
    bool WaitForInput();
    // One line without its end, read no further than the line; bounded by MAX_HEADER_LINE.
    wxProtocolError ReadBoundedLine(wxString& line);

    std::chrono::steady_clock::time_point m_deadline;
};
