// Stored passwords: what the configuration and task files hold, and what readers make
// of faulty or overlong values.
#include <gtest/gtest.h>

#include <string>

#include "StoredPassword.h"

TEST(StoredPassword, EncodesThe8BitFormAndDecodesBack)
{
    EXPECT_EQ(EncodeStoredPassword("secret"), "c2VjcmV0");
    EXPECT_EQ(EncodeStoredPassword(""), "");
    const wxString umlauts = wxString::FromUTF8("pässwörd");
    EXPECT_EQ(EncodeStoredPassword(umlauts), "cMOkc3N3w7ZyZA==");
    for (const wxString& password :
         {wxString("secret"), umlauts, wxString("a"), wxString("ab"), wxString("abc")})
        EXPECT_EQ(DecodeStoredPassword(EncodeStoredPassword(password)), password);
}

TEST(StoredPassword, FaultyValuesGiveWhatWasDecodedBeforeTheFault)
{
    struct Case
    {
        const char* stored;
        const char* password;
    };
    const Case cases[] = {
        {"", ""},
        {"c2VjcmV0", "secret"},
        {"c2VjcmV0!!!!", "secret"}, // a character outside the alphabet
        {"c2VjcmV", "sec"},         // an unfinished last group
        {"c2Vj cmV0", "sec"},       // a blank is a fault too
        {"QQ==QUJD", "A"},          // nothing may follow the padding
        {"QQ=A", ""},               // data after '='
        {"Q===", ""},               // too much padding
        {"YWIAY2Q=", "ab"},         // "ab\0cd": up to the first zero byte
        {"AGFi", ""},               // a zero byte first
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecodeStoredPassword(c.stored), wxString::FromUTF8(c.password)) << c.stored;
}

TEST(StoredPassword, AtMost1023BytesAreTaken)
{
    const wxString longPassword(wxUniChar('x'), 1500);
    const wxString decoded = DecodeStoredPassword(EncodeStoredPassword(longPassword));
    EXPECT_EQ(decoded, wxString(wxUniChar('x'), 1023));
    EXPECT_EQ(DecodeStoredPassword(EncodeStoredPassword(wxString(wxUniChar('y'), 1023))).length(),
              1023u);
}
