// The web login: one form post, one cookie read back.
#include "WebLogin.h"

#include <wx/log.h>
#include <wx/stream.h>

#include <memory>

#include "HDKHTTP.h"
#include "TextHelpers.h"

namespace {

constexpr long SOCKET_WAIT_SECONDS = 10;
const char* const LOGIN_PATH = "/kelvo/cgi-bin/weblogin.cgi";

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
    // The body is read and dropped: nothing of it is needed, and a server that sends more
    // than a page, or sends it slowly, meets the exchange's deadline.
    const bool ended = http.DiscardBody();
    const wxString token = ended ? http.GetCookie("authtok") : wxString();
    stream.reset();
    http.Close();
    if (!ended)
        wxLogMessage("The web login did not end in time.");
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
