// The web login: one form post, one cookie read back.
#include "WebLogin.h"

#include <wx/log.h>
#include <wx/stream.h>

#include <algorithm>
#include <memory>

#include "HDKHTTP.h"
#include "TextHelpers.h"

namespace {

constexpr long SOCKET_WAIT_SECONDS = 10;
const char* const LOGIN_PATH = "/kelvo/cgi-bin/weblogin.cgi";

// Reads the body to its end (or to its announced size), as UTF-8 text.
wxString ReadBody(wxInputStream& stream)
{
    std::string bytes;
    // All ones: the reply gave no length, so the body runs until the server closes.
    const size_t size = stream.GetSize();
    const bool sized = size != 0xFFFFFFFFu;
    char buffer[4096];
    for (;;) {
        size_t want = sizeof buffer;
        if (sized) {
            if (bytes.size() >= size)
                break;
            want = std::min(want, size - bytes.size());
        }
        stream.Read(buffer, want);
        const size_t got = stream.LastRead();
        if (got == 0)
            break;
        bytes.append(buffer, got);
    }
    return wxString::FromUTF8(bytes.data(), bytes.size());
}

} // namespace

wxString FormEncodeUTF8(const wxString& value)
{
    wxString encoded;
    const std::string bytes = value.utf8_string();
    for (size_t i = 0; i < bytes.size(); ++i) {
        const unsigned char b = bytes[i];
        if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') ||
            b == '-' || b == '.' || b == '_')
            encoded += wxUniChar(b);
        else if (b == ' ')
            encoded += '+';
        else
            encoded += wxString::Format("%%%02X", b);
    }
    return encoded;
}

wxString PostWebLogin(const wxString& user, const wxString& password, const wxSockAddress& address)
{
    HDKHTTP http;
    http.SetHeader("Content-Type", "application/x-www-form-urlencoded; charset=UTF-8");
    http.SetPostBody("username=" + FormEncodeUTF8(user) + "&password=" + FormEncodeUTF8(password));
    http.SetTimeout(SOCKET_WAIT_SECONDS);
    http.Connect(address, false);
    std::unique_ptr<wxInputStream> stream(http.GetInputStream(LOGIN_PATH));
    if (http.GetError() != wxPROTO_NOERR || !stream) {
        stream.reset();
        http.Close();
        return wxString();
    }
    ReadBody(*stream);
    const wxString token = http.GetCookie("authtok");
    stream.reset();
    http.Close();
    // The token is a credential: the log says only whether one came.
    if (token.empty())
        wxLogMessage("authtok is empty.");
    else
        wxLogMessage("authtok received.");
    return token;
}

wxString WebLogin(const wxString& ip, const wxString& user, const wxString& password, uint16_t port)
{
    wxIPV4address address;
    if (CheckIPAddress(ip) != 0 || !address.Hostname(ip) || !address.Service(port))
        return wxString();
    return PostWebLogin(user, password, address);
}
