// The reply body of an HDKHTTP request, read from the client's socket.
#pragma once

#include <wx/sckstrm.h>

#include <cstdint>

class HDKHTTP;

class wxHTTPStream : public wxSocketInputStream
{
public:
    // size: the reply's Content-Length, or all ones when it gave none.
    wxHTTPStream(HDKHTTP* http, uint32_t size);
    // Ends the client's transfer (closes its socket).
    ~wxHTTPStream() override;

    size_t GetSize() const override { return m_httpsize; }
    uint32_t BytesRead() const { return m_read_bytes; }

protected:
    size_t OnSysRead(void* buffer, size_t size) override;

private:
    HDKHTTP* m_http;
    uint32_t m_httpsize;
    uint32_t m_read_bytes = 0;
};
