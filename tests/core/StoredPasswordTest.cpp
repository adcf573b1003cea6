// Stored passwords: Base64 of the 8-bit form, read back through a 1024-byte area.
#include <gtest/gtest.h>

#include <string>

#include "StoredPassword.h"

TEST(StoredPassword, ValuesReadAsTheFilesHoldThem)
{
    const std::string x1023(1023, 'x'), x1024(1024, 'x');
    struct Case { wxString stored; wxString password; } cases[] = {
        {"", ""},
        {"c2VjcmV0", "secret"},
        {"cMOkc3N3w7ZyZA==", wxString::FromUTF8("p\xc3\xa4ssw\xc3\xb6rd")},
        // Read up to the first zero byte.
        {"YWIAY2Q=", "ab"},
        // A damaged value: what was decoded before the fault.
        {"YWJj!!!!", "abc"},
        {"!", ""},
        // At most 1023 bytes fit the area.
        {EncodeStoredPassword(x1023), x1023},
        {EncodeStoredPassword(x1024), x1023},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecodeStoredPassword(c.stored), c.password) << c.stored.Left(40);
}

TEST(StoredPassword, EncodingIsStandardBase64OfTheUtf8Bytes)
{
    EXPECT_EQ(EncodeStoredPassword(""), "");
    EXPECT_EQ(EncodeStoredPassword("secret"), "c2VjcmV0");
    const wxString mixed = wxString::FromUTF8("p\xc3\xa4ssw\xc3\xb6rd");
    EXPECT_EQ(EncodeStoredPassword(mixed), "cMOkc3N3w7ZyZA==");
    const wxString cjk = wxString::FromUTF8("\xe5\xaf\x86\xe7\xa0\x81 a+b/c=");
    EXPECT_EQ(DecodeStoredPassword(EncodeStoredPassword(cjk)), cjk);
}
