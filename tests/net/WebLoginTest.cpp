// The web login on the wire: the request bytes a scripted server receives, the token each
// kind of reply gives, and logins against the simulated device's own web server.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/log.h>
#include <wx/timer.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>

#include "ScriptedHttpServer.h"
#include "SimLan.h"
#include "TestLoop.h"
#include "WebLogin.h"

namespace {

using hdktest::ScriptedHttpServer;

// Collects what the program logs while it lives.
class LogCapture : public wxLog
{
public:
    // Installs itself as the active log target and keeps the previous one, so captures must end in
    // the reverse order of their start.
    LogCapture() : m_previous(wxLog::SetActiveTarget(this)) {}
    ~LogCapture() override { wxLog::SetActiveTarget(m_previous); }
    const std::string& Text() const { return m_text; }

protected:
    // Every message is kept, whatever its level, one per line.
    void DoLogTextAtLevel(wxLogLevel, const wxString& message) override
    {
        m_text += message.utf8_string() + "\n";
    }

private:
    wxLog* m_previous;
    std::string m_text;
};

// A figure of /proc/self/status in KiB ("VmHWM:" the peak resident memory), -1 if missing.
long MemoryKiB(const std::string& key)
{
    // A line such as "VmHWM:   1234 kB" gives 1234: std::stol skips the spaces and stops at " kB".
    // The key includes the colon so that it matches only its own line.
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.compare(0, key.size(), key) == 0)
            return std::stol(line.substr(key.size()));
    return -1;
}

// Sets the peak back to what is resident now, so each measurement sees its own growth and
// not an earlier one's peak (which getrusage's ru_maxrss keeps for the process's life).
bool ForgetMemoryPeak()
{
    // Writing "5" here resets VmHWM to the current resident size. good() turns false when the file
    // cannot be opened or written, and the caller asserts on that.
    std::ofstream refs("/proc/self/clear_refs");
    refs << "5";
    refs.flush();
    return refs.good();
}

// Content-Length 2 covers the "ok" body. WebLogin is expected to return the authtok value, t0k.
const char* const OK_REPLY =
    "HTTP/1.0 200 OK\r\nSet-Cookie: authtok=t0k; path=/\r\nContent-Length: 2\r\n\r\nok";

TEST(WebLogin, RequestOnTheWire)
{
    struct Case
    {
        const char* user;
        const char* password; // UTF-8
        const char* body;
    };
    // Space becomes '+', and &, = and + are percent-encoded. '-', '.' and '_' pass through, but
    // '~' and '!' are encoded too. Non-ASCII text is encoded byte by byte from UTF-8, so ü becomes
    // %C3%BC. Empty fields are still sent.
    const Case cases[] = {
        {"admin", "a&b=c+d e", "username=admin&password=a%26b%3Dc%2Bd+e"},
        {"j\xC3\xBCrgen", "\xC3\xA4-._~!", "username=j%C3%BCrgen&password=%C3%A4-._%7E%21"},
        {"", "", "username=&password="},
    };
    ScriptedHttpServer server;
    // One scripted reply is expected to answer each of the three logins, since every case expects
    // t0k and a request is recorded for each.
    ASSERT_TRUE(server.Start({OK_REPLY}));
    for (const Case& c : cases)
        EXPECT_EQ(WebLogin("127.0.0.1", wxString::FromUTF8(c.user), wxString::FromUTF8(c.password),
                           uint16_t(server.Port())),
                  "t0k");

    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), std::size(cases));
    for (size_t i = 0; i < requests.size(); ++i) {
        SCOPED_TRACE(cases[i].body);
        const hdktest::HttpRequest request = hdktest::ParseHttpRequest(requests[i]);
        EXPECT_EQ(request.requestLine, "POST /kelvo/cgi-bin/weblogin.cgi HTTP/1.0");
        EXPECT_EQ(request.body, cases[i].body);
        EXPECT_EQ(request.Header("Content-Length"), std::to_string(request.body.size()));
        EXPECT_EQ(request.Header("Content-Type"),
                  "application/x-www-form-urlencoded; charset=UTF-8");
        // The Host header carries the port when it is not 80; the next test checks the bare form.
        EXPECT_EQ(request.Header("Host"), "127.0.0.1:" + std::to_string(server.Port()));
        EXPECT_EQ(request.Header("User-Agent"), "wxWidgets 2.x");
        // Exactly four headers, so nothing besides these is sent. The raw request is printed on
        // failure.
        EXPECT_EQ(request.headers.size(), 4u) << requests[i];
    }
}

TEST(WebLogin, HostOnPort80IsTheBareAddress)
{
    ScriptedHttpServer server;
    ASSERT_TRUE(server.Start({OK_REPLY}, "127.0.0.1", 80));
    EXPECT_EQ(WebLogin("127.0.0.1", "admin", "pw", 80), "t0k");
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(hdktest::ParseHttpRequest(server.Requests()[0]).Header("Host"), "127.0.0.1");
}

TEST(WebLogin, TokenOfEachReply)
{
    struct Case
    {
        const char* name;
        const char* reply;
        const char* token;
    };
    // Header and cookie names match without regard to case. The last authtok cookie wins, and the
    // value ends at ';' or at the line end. Only the 302 and 200 replies here give a token; 401,
    // 500, a reply with no status line and an empty reply give none, even when they set the
    // cookie.
    const Case cases[] = {
        {"redirect with path",
         "HTTP/1.1 302 Found\r\nLocation: /x\r\nSet-Cookie: authtok=abc; path=/\r\n\r\n", "abc"},
        {"lower-case header", "HTTP/1.0 200 OK\r\nset-cookie: authtok=low; path=/\r\n\r\n", "low"},
        {"cookie name in capitals", "HTTP/1.0 200 OK\r\nSet-Cookie: AuthTok=Mixed\r\n\r\n",
         "Mixed"},
        {"later cookie wins",
         "HTTP/1.0 200 OK\r\nSet-Cookie: authtok=first; path=/\r\nSet-Cookie: authtok=second; "
         "path=/\r\n\r\n",
         "second"},
        {"no ';'", "HTTP/1.0 200 OK\r\nSet-Cookie: authtok=to-the-end\r\nContent-Length: 0\r\n\r\n",
         "to-the-end"},
        {"another cookie only", "HTTP/1.0 200 OK\r\nSet-Cookie: session=1\r\n\r\n", ""},
        {"refused", "HTTP/1.0 401 Unauthorized\r\nSet-Cookie: authtok=never\r\n\r\n", ""},
        {"server error", "HTTP/1.0 500 Oops\r\nSet-Cookie: authtok=never\r\n\r\n", ""},
        {"not HTTP", "Set-Cookie: authtok=never\r\n\r\n", ""},
        {"nothing", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedHttpServer server;
        // Each case gets its own server, because each needs a different reply.
        ASSERT_TRUE(server.Start({c.reply}));
        EXPECT_EQ(WebLogin("127.0.0.1", "admin", "pw", uint16_t(server.Port())), c.token);
    }
}

TEST(WebLogin, SilentServerAndRefusedPortGiveNoTokenInBoundedTime)
{
    ScriptedHttpServer server;
    ASSERT_TRUE(server.Start({"", 0, true}));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(WebLogin("127.0.0.1", "admin", "pw", uint16_t(server.Port())), "");
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The 9–13 s bounds bracket a 10 s wait for the silent server.
    EXPECT_GE(seconds, 9.0);
    EXPECT_LT(seconds, 13.0);
    server.Stop();

    // After Stop the port is closed, so the connection is refused.
    const int closedPort = server.Port();
    EXPECT_EQ(WebLogin("127.0.0.1", "admin", "pw", uint16_t(closedPort)), "");
    // A name is never looked up, and nothing is sent for it.
    EXPECT_EQ(WebLogin("localhost", "admin", "pw", uint16_t(closedPort)), "");
}

TEST(WebLogin, AHostileServerMeetsOneDeadlineAndCostsNoMemory)
{
    const std::string status = "HTTP/1.0 200 OK\r\n"; // 17 bytes, as each slow line below
    std::string slowLines = status;
    // 10 + i stays two digits for all 20 lines, so each line keeps the status line's length.
    for (int i = 0; i < 20; ++i)
        slowLines += "X-Slow-" + std::to_string(10 + i) + ": 1234\r\n";
    size_t hugeSent = 0;
    // Produces the body of the 100 MiB case in 1 MiB chunks of 'a'. When exactly 100 MiB has gone
    // out it adds the line end and the cookie, and on the call after that it returns false to end
    // the stream. hugeSent is captured by reference, so the copy held in cases counts in this
    // variable.
    auto huge = [&hugeSent](std::string& bytes) {
        if (hugeSent > 100u << 20)
            return false;
        if (hugeSent == 100u << 20)
            bytes = "\r\nSet-Cookie: authtok=t0k\r\n\r\n";
        else
            bytes.assign(1u << 20, 'a');
        hugeSent += bytes.size();
        return true;
    };
    // The 73-byte OK_REPLY in 7-byte pieces 100 ms apart arrives in about 1.1 s. At a byte a
    // second it would need 73 s. The 21 slow lines at one per 3 s would need 63 s. Both overrun
    // the 10 s exchange and give no token.
    const struct
    {
        const char* what;
        ScriptedHttpServer::Script script;
        const char* token;
    } cases[] = {
        {"a reply in small pieces, in time", {OK_REPLY, 0, false, 7, 100}, "t0k"},
        {"a byte a second", {OK_REPLY, 0, false, 1, 1000}, ""},
        {"a header line every 3 s", {slowLines, 0, false, status.size(), 3000}, ""},
        {"a 100 MiB header line", {status + "X-Huge: ", 0, false, 0, 0, huge}, ""},
        {"an endless body",
         {"HTTP/1.0 200 OK\r\nSet-Cookie: authtok=t0k\r\n\r\n", 0, false, 0, 0,
          [](std::string& bytes) {
              bytes.assign(64 * 1024, 'b');
              return true;
          }},
         ""},
    };
    for (const auto& c : cases) {
        // The counter is reset so that the huge case always starts from zero.
        hugeSent = 0;
        ScriptedHttpServer server;
        ASSERT_TRUE(server.Start(c.script)) << c.what;
        // The peak is reset before each case so that an earlier case's peak cannot hide this one's
        // growth. A peak of -1 would mean VmHWM was not found.
        ASSERT_TRUE(ForgetMemoryPeak());
        const long before = MemoryKiB("VmHWM:");
        ASSERT_GT(before, 0);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(WebLogin("127.0.0.1", "admin", "pw", uint16_t(server.Port())), c.token) << c.what;
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_LT(seconds, 11.5) << c.what; // the exchange's 10 s and a last wait's second
        // 32 MiB is far below the 100 MiB line, so the header must not be held in memory whole.
        EXPECT_LT(MemoryKiB("VmHWM:") - before, 32 * 1024) << c.what; // KiB
    }
}

TEST(WebLogin, NoEventIsHandledWhileItWaits)
{
    ScriptedHttpServer server;
    ASSERT_TRUE(server.Start({OK_REPLY, 700}));
    bool handled = false;
    // Starting at true makes the check fail if the lambda never runs.
    bool handledDuring = true;
    // Something that fires while the login waits, as a click would come in.
    struct Flag : wxTimer
    {
        bool* set;
        explicit Flag(bool* s) : set(s) {}
        void Notify() override { *set = true; }
    } timer(&handled);
    // Called as a click handler would be, with the event loop running.
    hdktest::WaitFor(
        [&] {
            // The timer is due after 100 ms, well within the login; the script's second field,
            // 700, holds the reply back.
            timer.StartOnce(100);
            EXPECT_EQ(WebLogin("127.0.0.1", "admin", "pw", uint16_t(server.Port())), "t0k");
            handledDuring = handled;
            return true;
        },
        1000);
    EXPECT_FALSE(handledDuring); // a click queued meanwhile cannot start a login inside this one
    // Once the login returns and the loop runs again, the timer's event is delivered.
    EXPECT_TRUE(hdktest::WaitFor([&] { return handled; }, 2000));
}

TEST(WebLogin, SimulatedDeviceAcceptsOnlyTheRightAccountAndLogsNoSecret)
{
    hdktest::SimLan lan("default");
    ASSERT_TRUE(lan.IsUp()) << lan.Error();
    const hdktest::SimDevice* office = lan.Find("office");
    ASSERT_NE(office, nullptr);
    const wxString ip = office->ip;

    LogCapture log;
    // The password contains &, space, = and +, and the device log below must show it unchanged
    // after form encoding.
    const wxString token = WebLogin(ip, "bob", "b&b =+x", 80);
    EXPECT_EQ(token.length(), 32u);
    EXPECT_EQ(WebLogin(ip, "bob", "wrong", 80), "");
    EXPECT_EQ(WebLogin(ip, "nobody", "b&b =+x", 80), "");

    // The device logs one weblogin entry per attempt, in order: the right account, then a wrong
    // password, then an unknown user.
    const auto logins = lan.Log("office", "weblogin");
    ASSERT_EQ(logins.size(), 3u);
    EXPECT_EQ(logins[0]["password"].Str(), "b&b =+x");
    EXPECT_EQ(logins[0]["token"].Str(), token.utf8_string());
    EXPECT_TRUE(logins[0]["ok"].Truthy());
    EXPECT_FALSE(logins[1]["ok"].Truthy());
    EXPECT_FALSE(logins[2]["ok"].Truthy());

    // The outcome lines are logged for the success and the failures, but neither the token nor any
    // part of the password appears.
    EXPECT_NE(log.Text().find("authtok received."), std::string::npos) << log.Text();
    EXPECT_NE(log.Text().find("authtok is empty."), std::string::npos) << log.Text();
    EXPECT_EQ(log.Text().find(token.utf8_string()), std::string::npos) << log.Text();
    EXPECT_EQ(log.Text().find("b&b"), std::string::npos) << log.Text();

    // A device that answers the login with a redirect still gives its token.
    ASSERT_TRUE(lan.SetFault("office", "web_login_status", "302"));
    EXPECT_EQ(WebLogin(ip, "carol", "carolpw", 80).length(), 32u);

    // A device that never takes the connection: the wait ends after 10 seconds.
    ASSERT_TRUE(lan.SetPort80("office", "drop"));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(WebLogin(ip, "carol", "carolpw", 80), "");
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GE(seconds, 9.0);
    EXPECT_LT(seconds, 13.0);
}

} // namespace
