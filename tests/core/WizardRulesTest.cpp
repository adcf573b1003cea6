// Host name and account rules of the wizard, and the entries that carry added accounts.
#include "HostnameRules.h"
#include "UserAccountRules.h"

#include <gtest/gtest.h>

namespace {
// The expected messages are written out word for word, line feeds included, so HostnameFault's
// texts must match them exactly.
const char* const EMPTY = "Please enter the hostname.";
const char* const LONG = "The hostname can't be more than 15 characters.";
const char* const FIRST = "The first character of \n hostname must be [A-Z, a-z].";
const char* const LAST = "The last character of \n hostname can not be '-' or '_'.";
const char* const CHARS = "All characters must be \n composed of [A-Z, a-z, 0-9,-,_].";
} // namespace

// HostnameFault returns the first broken rule's message, or an empty text when the name passes.
// Length is judged before the character rules, since "1bcdefghijklmnop" reports length. The last
// character is judged before the middle ones, since "my.nas-" reports the trailing hyphen. A
// one-letter name passes.
TEST(HostnameRules, FirstBrokenRuleInOrder)
{
    struct Case
    {
        wxString name;
        const char* fault;
    } cases[] = {
        {"", EMPTY},
        {"abcdefghijklmno", ""},    // 15 characters
        {"abcdefghijklmnop", LONG}, // 16
        {"1bcdefghijklmnop", LONG}, // length comes before the character rules
        {"1nas", FIRST},
        {"-nas", FIRST},
        {wxString::FromUTF8("\xc3\xa9nas"), FIRST}, // a letter outside A-Z, a-z
        {"nas-", LAST},
        {"nas_", LAST},
        {"my.nas", CHARS},
        {"my nas", CHARS},
        {wxString::FromUTF8("na\xc3\xa9s"), CHARS},
        {"my.nas-", LAST}, // the last character is judged before the others
        {"my-nas_1", ""},
        {"n", ""},
        {"N", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.fault, HostnameFault(c.name)) << c.name;
}

// An empty name means no account, so no rule is checked, not even the password's. With a name, the
// password must be 1 to 14 characters without a comma, semicolon or tab; blanks and colons are
// allowed. Reserved names match only in their exact case, so "Admin" passes.
TEST(UserAccountRules, FirstBrokenRuleInOrder)
{
    // name32 sits on the 32-character limit: one more 'a' breaks the length rule, but one more '#'
    // reports the character, so characters are checked before length.
    const wxString name32(32, 'a');
    struct Case
    {
        wxString name;
        wxString password;
        wxString fault;
    } cases[] = {
        {"", "", ""}, // no name: no account, nothing checked
        {"", "secret", ""},
        {"", "a,b", ""},
        {"bob", "", "Password must not be empty when the username is given."},
        {"bob", "12345678901234", ""}, // 14 characters
        {"bob", "123456789012345", "Password can't be longer than 14 characters."},
        {"bob", "a,b", "Password can't contain a comma, a semicolon or a tab."},
        {"bob", "a;b", "Password can't contain a comma, a semicolon or a tab."},
        {"bob", "a\tb", "Password can't contain a comma, a semicolon or a tab."},
        {"bob", "a b:c", ""},
        {"1abc", "pw", "Account must start with [A-Z, a-z]"},
        {wxString::FromUTF8("\xc3\xa9va"), "pw", "Account must start with [A-Z, a-z]"},
        {"a#b", "pw", "# is not a valid character for user name."},
        {"x;y:z", "pw", ": is not a valid character for user name."}, // ':' is listed before ';'
        {"a'b~", "pw", "' is not a valid character for user name."},
        {"a~b", "pw", "~ is not a valid character for user name."},
        {"a%sb", "pw", "% is not a valid character for user name."},
        {"john smith", "pw", ""},
        {name32, "pw", ""},
        {name32 + "a", "pw", "Account can't be longer that 32 characters."},
        {name32 + "#", "pw", "# is not a valid character for user name."},
        {"admin", "pw", "admin is a reserved user name."},
        {"ftp", "pw", "ftp is a reserved user name."},
        {"daemon", "pw", "daemon is a reserved user name."},
        {"Admin", "pw", ""},
        {"adm", "pw", ""},
        {"bin2", "pw", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.fault, UserAccountFault(c.name, c.password)) << c.name << " / " << c.password;
}

// FindRepeatedName returns the index of the first entry that repeats an earlier one, or -1. In
// bob, alice, carol, alice, bob, the second alice at 3 comes before the second bob at 4, and bob
// and Bob count as different.
TEST(UserAccountRules, RepeatedNamesAreCaseSensitive)
{
    EXPECT_EQ(-1, FindRepeatedName(wxArrayString()));
    const char* distinct[] = {"bob", "Bob", "alice"};
    EXPECT_EQ(-1, FindRepeatedName(wxArrayString(3, distinct)));
    const char* repeated[] = {"bob", "alice", "carol", "alice", "bob"};
    EXPECT_EQ(3, FindRepeatedName(wxArrayString(5, repeated)));
}

// MakeUserEntry joins name, password and role with commas, role 0 giving user and 1 admin.
// SplitUserEntry takes the name before the first comma and, with three or more fields, the role
// after the last one. With two fields the second is the password and the role stays empty.
TEST(UserAccountRules, EntriesSplitBackIntoTheirFields)
{
    EXPECT_EQ("bob,pw,user", MakeUserEntry("bob", "pw", 0));
    EXPECT_EQ("ann,pw,admin", MakeUserEntry("ann", "pw", 1));

    struct Case
    {
        const char* entry;
        const char* name;
        const char* password;
        const char* role;
    } cases[] = {
        {"bob,pw,user", "bob", "pw", "user"},
        {"ann,pw,admin", "ann", "pw", "admin"},
        // An entry written before commas were refused: the role is the last field, so a
        // password with a comma neither loses its tail nor makes the user an administrator.
        {"eve,a,b,user", "eve", "a,b", "user"},
        {"eve,pw", "eve", "pw", ""},
        {"eve", "eve", "", ""},
    };
    for (const Case& c : cases) {
        wxString name, password, role;
        SplitUserEntry(c.entry, name, password, role);
        EXPECT_EQ(c.name, name) << c.entry;
        EXPECT_EQ(c.password, password) << c.entry;
        EXPECT_EQ(c.role, role) << c.entry;
    }
}
