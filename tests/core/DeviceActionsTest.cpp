// What the device page's buttons compute before anything leaves the program: which stored
// login they offer, the browser hand-over address and the file-manager addresses.
#include <gtest/gtest.h>

#include <wx/fileconf.h>
#include <wx/sstream.h>

#include <memory>

#include "HandOverURL.h"
#include "LaunchTarget.h"
#include "NAS.h"
#include "StoredLogin.h"
#include "StoredPassword.h"

namespace {

// wxFileConfig parses the stream in its constructor, so in may go out of scope on return.
std::unique_ptr<wxFileConfig> ConfigFrom(const char* text)
{
    wxStringInputStream in(text);
    return std::make_unique<wxFileConfig>(in);
}

// An [xFerry] Username, even an empty one, picks XFerry. Otherwise a Mount Username picks Mount
// unless Guest=1, which goes to Web. Guest=0 without a Username, or an empty config, also gives
// Web.
TEST(DeviceActions, ImporterLoginGroupFollowsWhichKeysExist)
{
    struct Case
    {
        const char* config;
        LoginGroup expected;
    } cases[] = {
        {"[xFerry]\nUsername=\n[Mount]\nUsername=m\n", LoginGroup::XFerry}, // empty value counts
        {"[Mount]\nUsername=m\nGuest=0\n", LoginGroup::Mount},
        {"[Mount]\nUsername=m\n", LoginGroup::Mount},
        {"[Mount]\nUsername=m\nGuest=1\n[Web]\nUsername=w\n", LoginGroup::Web},
        {"[Mount]\nGuest=0\n", LoginGroup::Web},
        {"", LoginGroup::Web},
    };
    for (const Case& c : cases) {
        auto config = ConfigFrom(c.config);
        EXPECT_EQ(ChooseImporterLoginGroup(*config), c.expected) << c.config;
    }
}

TEST(DeviceActions, StoredLoginRoundTripsAndGuestStaysUnderMount)
{
    auto config = ConfigFrom("");
    // Holds '=', '&', a blank and a non-ASCII letter, so the round trip covers characters the
    // stored form must carry.
    const wxString password = wxString::FromUTF8("p=&ss ä");
    StoredLogin login{"anna", password, true, true};
    // Written under both groups to show that guest is kept under Mount but not written under Web.
    WriteStoredLogin(*config, LoginGroup::Mount, login);
    WriteStoredLogin(*config, LoginGroup::Web, login);
    EXPECT_EQ(config->Read("/Mount/Password", ""), EncodeStoredPassword(password));
    EXPECT_FALSE(config->HasEntry("/Web/Guest"));

    StoredLogin mount = ReadStoredLogin(*config, LoginGroup::Mount);
    EXPECT_EQ(mount.user, "anna");
    EXPECT_EQ(mount.password, password);
    EXPECT_TRUE(mount.remember);
    EXPECT_TRUE(mount.guest);

    // XFerry was never written, so every field reads empty or false.
    StoredLogin none = ReadStoredLogin(*config, LoginGroup::XFerry);
    EXPECT_TRUE(none.user.empty() && none.password.empty() && !none.remember && !none.guest);
}

// Port 80 is left out, a trailing blank on the port is dropped, and an empty port still leaves
// ':'. With a token, the address gains the hand-over path, and the token and location are
// percent-encoded, with a blank becoming '+'.
TEST(DeviceActions, HandOverURLPieces)
{
    struct Case
    {
        const char* url;
        const char* port;
        const char* token;
        const char* location;
        const char* expected;
    } cases[] = {
        {"http://10.0.0.5", "80", "", MEDIA_LOCATION, "http://10.0.0.5/"},
        {"http://10.0.0.5", "8080", "", MEDIA_LOCATION, "http://10.0.0.5:8080/"},
        {"http://10.0.0.5", "8080 ", "", MEDIA_LOCATION, "http://10.0.0.5:8080/"},
        {"http://10.0.0.5", "", "", MEDIA_LOCATION, "http://10.0.0.5:/"},
        {"http://10.0.0.5", "80", "ab c", MEDIA_LOCATION,
         "http://10.0.0.5/qrt,/yvl0hl3x9/biystcnk_jxwr/dmmWexpyd?"
         "cookie=authtok%3Dab+c%3Bpath%3D%2F&location=%2Fmediadeck%2C%2F"},
        {"http://10.0.1.7", "8080", "T1", MANAGE_LOCATION,
         "http://10.0.1.7:8080/qrt,/yvl0hl3x9/biystcnk_jxwr/dmmWexpyd?"
         "cookie=authtok%3DT1%3Bpath%3D%2F&location=%2Fkelvo%2Fadmin%2Findex.html"},
    };
    for (const Case& c : cases) {
        NAS device;
        device.SetURL(c.url);
        device.SetWebPort(c.port);
        device.SetAuthToken(c.token);
        EXPECT_EQ(BuildHandOverURL(device, c.token, c.location), c.expected) << c.url << c.port;
    }
}

TEST(DeviceActions, LoggedURLHidesTheToken)
{
    EXPECT_EQ(MaskHandOverURL("http://h/qrt?cookie=authtok%3Dsecret%3Bpath%3D%2F&location=%2Fx"),
              "http://h/qrt?cookie=*&location=%2Fx");
    EXPECT_EQ(MaskHandOverURL("http://h/"), "http://h/");
    EXPECT_EQ(WebPortNumber("8080"), 8080);
    EXPECT_EQ(WebPortNumber("8080 "), 8080); // blanks after the digits do not count
    // 65617 - 65536 = 81.
    EXPECT_EQ(WebPortNumber("65617"), 81);   // kept to 16 bits
    // Letters, a blank inside or on its own, a sign, and a number too long all give 0.
    for (const char* refused : {"x", "", " ", "80x", "8080 1", "-80", "99999999999"})
        EXPECT_EQ(WebPortNumber(refused), 0) << refused;
}

// The scheme may be http or https in any case, and a host must follow. No host, an empty host
// before a port, blanks, control characters, a backslash, another scheme or no scheme are all
// refused.
TEST(DeviceActions, OnlyWebAddressesWithAHostReachTheBrowser)
{
    for (const char* url : {"http://10.0.0.5", "HTTPS://nas.local:8443/admin", "http://h/x?y#z"})
        EXPECT_TRUE(IsSafeWebURL(url)) << url;
    for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "ftp://10.0.0.5/",
                            "http://", "http:///x", "http://:80/", "http://a b/", "http://h/\tx",
                            "http://evil\\@10.0.0.5/", "smb://10.0.0.5/", "10.0.0.5", ""})
        EXPECT_FALSE(IsSafeWebURL(url)) << url;
}

// A blank becomes %20, and non-ASCII is percent-encoded from UTF-8, ú as %C3%BA. A host with a
// separator, blank, newline, '@', '?' or '#', or a share that is empty, '.', '..' or holds a
// separator or tab, yields an empty string.
TEST(DeviceActions, FileManagerAddressesRefuseWhatCannotBeAHostOrShare)
{
    EXPECT_EQ(DeviceRootURI("10.0.0.5"), "smb://10.0.0.5/");
    EXPECT_EQ(DeviceShareURI("nas-1", "My Share"), "smb://nas-1/My%20Share/");
    EXPECT_EQ(DeviceShareURI("nas-1", wxString::FromUTF8("público")), "smb://nas-1/p%C3%BAblico/");
    for (const char* host : {"", "a/b", "a\\b", "a b", "a\nb", "user@h", "h?x", "h#x"})
        EXPECT_TRUE(DeviceRootURI(host).empty()) << host;
    for (const char* share : {"", ".", "..", "a/b", "a\\b", "a\tb"})
        EXPECT_TRUE(DeviceShareURI("h", share).empty()) << share;
}

} // namespace
