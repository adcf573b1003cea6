// The web-login client: its own request and header parsing over the toolkit's HTTP class.
#include "HDKHTTP.h"

#include <wx/sckaddr.h>
#include <wx/tokenzr.h>

#include <algorithm>
#include <cstring>

#include "TextHelpers.h"
#include "WireText.h"
#include "wxHTTPStream.h"

namespace {

// The wait for the connection; the socket waits use the client's time-out.
constexpr long CONNECT_SECONDS = 10;

// Socket flags for every wait: blocking, so no window event is handled while the
// login waits (a click cannot start a second login inside the first).
constexpr wxSocketFlags WAIT_FLAGS = wxSOCKET_BLOCK;

// Socket flags for one request, put back when it is over.
class SocketFlagsScope
{
public:
    SocketFlagsScope(wxSocketBase& socket, wxSocketFlags flags) : m_socket(socket)
    {
        m_socket.SaveState();
        m_socket.SetFlags(flags);
        m_socket.Notify(false);
    }
    ~SocketFlagsScope() { m_socket.RestoreState(); }

private:
    wxSocketBase& m_socket;
};

} // namespace

HDKHTTP::HDKHTTP() = default;

HDKHTTP::~HDKHTTP() = default;

bool HDKHTTP::Connect(const wxSockAddress& address, bool)
{
    if (m_addr) {
        delete m_addr;
        m_addr = nullptr;
        Close();
    }
    m_addr = address.Clone();
    if (const auto* ipv4 = wxDynamicCast(&address, wxIPV4address)) {
        wxString host = ipv4->OrigHostname();
        const unsigned short port = ipv4->Service();
        if (port != 0 && port != 80)
            host += wxString::Format(":%u", unsigned(port));
        SetHeader("Host", host);
    }
    m_lastError = wxPROTO_NOERR;
    return true;
}

bool HDKHTTP::Connect(const wxString& host, unsigned short port, bool wait)
{
    // Only an address in figures: a name would be looked up on the network.
    if (CheckIPAddress(host) != 0)
        return false;
    wxIPV4address address;
    if (!address.Hostname(host) || !address.Service(port))
        return false;
    return Connect(address, wait);
}

wxInputStream* HDKHTTP::GetInputStream(const wxString& path)
{
    m_lastError = wxPROTO_CONNERR;
    if (!m_addr)
        return nullptr;
    // The connection is started without blocking (a blocking socket would wait for the
    // system's own time-out), then waited for with blocking flags, which handle no events.
    // One refused at once has nothing to wait for.
    Notify(false);
    SetFlags(wxSOCKET_NONE);
    const bool started =
        wxSocketClient::Connect(*m_addr, false) || LastError() == wxSOCKET_WOULDBLOCK;
    SetFlags(WAIT_FLAGS);
    if (started && !IsConnected())
        WaitOnConnect(CONNECT_SECONDS);
    // A refused connection also ends the wait: only a connected socket counts.
    if (!IsConnected())
        return nullptr;
    m_deadline = std::chrono::steady_clock::now() + std::chrono::seconds(EXCHANGE_SECONDS);
    if (!BuildRequest(path, m_postBuffer.IsEmpty() ? "GET" : "POST"))
        return nullptr;

    uint32_t size = 0xFFFFFFFFu;
    const wxString length = GetHeader("Content-Length");
    long value = 0;
    if (!length.empty() && length.ToLong(&value))
        size = uint32_t(value);
    auto* stream = new wxHTTPStream(this, size);
    Notify(false);
    SetFlags(wxSOCKET_BLOCK | wxSOCKET_WAITALL);
    m_lastError = wxPROTO_NOERR;
    return stream;
}

bool HDKHTTP::BuildRequest(const wxString& path, const wxString& method)
{
    const bool post = method == "POST";
    if (post && GetHeader("Content-Length").empty())
        SetHeader("Content-Length",
                  wxString::Format("%lu", static_cast<unsigned long>(m_postBuffer.GetDataLen())));
    m_http_response = 0;
    if (GetHeader("User-Agent").empty())
        SetHeader("User-Agent", "wxWidgets 2.x");
    if (!m_username.empty() || !m_password.empty())
        SetHeader("Authorization", GenerateAuthString(m_username, m_password));

    SocketFlagsScope scope(*this, WAIT_FLAGS);
    std::string request = ToWire(wxString::Format("%s %s HTTP/1.0\r\n", method, path));
    for (const auto& header : m_headers)
        request += ToWire(header.first + ": " + header.second + "\r\n");
    request += "\r\n";
    Write(request.data(), wxUint32(request.size()));
    if (post) {
        Write(m_postBuffer.GetData(), wxUint32(m_postBuffer.GetDataLen()));
        m_postBuffer.Clear();
    }
    if (Error()) {
        m_lastError = wxPROTO_NETERR;
        return false;
    }

    wxString status;
    m_lastError = ReadBoundedLine(status);
    if (m_lastError != wxPROTO_NOERR)
        return false;
    if (!status.Contains("HTTP/")) {
        // Not an HTTP reply: all of it is body.
        SetHeader("Content-Length", "-1");
        SetHeader("Content-Type", "none/none");
        return true;
    }
    wxStringTokenizer tokens(status, " ");
    tokens.GetNextToken();
    const wxString code = tokens.GetNextToken();
    long number = 0;
    code.ToLong(&number);
    m_http_response = int(number);
    if (code.empty() || !wxString("123").Contains(code[0])) {
        m_lastError = wxPROTO_NOFILE;
        return false;
    }
    m_lastError = wxPROTO_NOERR;
    return ParseHeaders();
}

bool HDKHTTP::ParseHeaders()
{
    ClearHeaders();
    ClearCookies();
    m_read = true;
    for (int count = 0;; ++count) {
        wxString line;
        m_lastError = ReadBoundedLine(line);
        if (m_lastError != wxPROTO_NOERR)
            return false;
        if (line.empty())
            return true;
        if (count == MAX_HEADER_LINES) {
            m_lastError = wxPROTO_PROTERR;
            return false;
        }
        const wxString name = line.BeforeFirst(':');
        wxString value = line.AfterFirst(':');
        value.Trim(true).Trim(false);
        if (name.IsSameAs("Set-Cookie", false)) {
            const wxString cookie = value.BeforeFirst('=');
            m_cookies[cookie] = value.AfterFirst('=').BeforeFirst(';');
        }
        m_headers[name] = value;
    }
}

bool HDKHTTP::WaitForInput()
{
    using namespace std::chrono;
    const auto left = duration_cast<milliseconds>(m_deadline - steady_clock::now()).count();
    if (left <= 0)
        return false;
    // A connection the server closed is readable too: the read that follows finds its end.
    return WaitForRead(long(left / 1000), long(left % 1000));
}

wxProtocolError HDKHTTP::ReadBoundedLine(wxString& line)
{
    SocketFlagsScope scope(*this, WAIT_FLAGS);
    std::string bytes;
    char chunk[1024];
    for (;;) {
        if (!WaitForInput())
            return wxPROTO_NETERR;
        // Only up to the line's end is taken: what follows belongs to the next line or the body.
        Peek(chunk, sizeof chunk);
        const size_t seen = LastCount();
        if (seen == 0)
            return wxPROTO_NETERR; // closed
        const char* end = static_cast<const char*>(std::memchr(chunk, '\n', seen));
        const size_t take = end != nullptr ? size_t(end - chunk) + 1 : seen;
        Read(chunk, wxUint32(take));
        if (LastCount() != take)
            return wxPROTO_NETERR;
        bytes.append(chunk, take);
        if (bytes.size() > MAX_HEADER_LINE + 2)
            return wxPROTO_PROTERR;
        if (end != nullptr)
            break;
    }
    bytes.pop_back();
    if (!bytes.empty() && bytes.back() == '\r')
        bytes.pop_back();
    line = FromWire(bytes);
    return wxPROTO_NOERR;
}

bool HDKHTTP::DiscardBody()
{
    SocketFlagsScope scope(*this, WAIT_FLAGS);
    long announced = -1;
    if (!GetHeader("Content-Length").ToLong(&announced))
        announced = -1;
    unsigned long long left = announced >= 0 ? (unsigned long long)announced : ~0ull;
    char chunk[16384];
    while (left > 0) {
        if (!WaitForInput())
            return false;
        Read(chunk, wxUint32(std::min<unsigned long long>(left, sizeof chunk)));
        const size_t got = LastCount();
        if (got == 0)
            return true; // the server closed: the body is over, however short
        left -= got;
    }
    return true;
}

void HDKHTTP::SetPostBody(const wxString& body)
{
    const std::string bytes = ToWire(body);
    m_postBuffer.Clear();
    m_postBuffer.AppendData(bytes.data(), bytes.size());
}
