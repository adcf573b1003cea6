// The web-login client: its own request and header parsing over the toolkit's HTTP class.
#include "HDKHTTP.h"

#include <wx/sckaddr.h>
#include <wx/tokenzr.h>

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
    m_lastError = ReadLine(this, status);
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
    for (;;) {
        wxString line;
        m_lastError = ReadLine(this, line);
        if (m_lastError != wxPROTO_NOERR)
            return false;
        if (line.empty())
            return true;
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

void HDKHTTP::SetPostBody(const wxString& body)
{
    const std::string bytes = ToWire(body);
    m_postBuffer.Clear();
    m_postBuffer.AppendData(bytes.data(), bytes.size());
}
