// Reading a reply body through the client's socket.
#include "wxHTTPStream.h"

#include "HDKHTTP.h"

wxHTTPStream::wxHTTPStream(HDKHTTP* http, uint32_t size)
    : wxSocketInputStream(*http), m_http(http), m_httpsize(size)
{}

wxHTTPStream::~wxHTTPStream()
{
    m_http->Abort();
}

size_t wxHTTPStream::OnSysRead(void* buffer, size_t size)
{
    const size_t got = wxSocketInputStream::OnSysRead(buffer, size);
    // Adds what each read actually returned, not what was asked for, so BytesRead can be set
    // against GetSize; the count wraps past 4 GiB.
    m_read_bytes += uint32_t(got);
    return got;
}
