// Word wrapping, URL encoding, subnet test, address checks, dotted-quad parsing and the wire text conversion.
#include "InetAddress.h"
#include "TextHelpers.h"
#include "WireText.h"

#include <gtest/gtest.h>

TEST(TextHelpers, GetWrappedLine)
{
    struct Case
    {
        const char* text;
        unsigned width;
        unsigned n;
        const char* line;
    } cases[] = {
        {"alpha beta gamma", 11, 0, "alpha beta"},
        {"alpha beta gamma", 11, 1, "gamma"},
        {"alpha beta gamma", 11, 2, ""},
        {"abc defg", 8, 0, "abc"},
        {"abc defg", 8, 1, "defg"},
        {"abc defg", 9, 0, "abc defg"},
        {"abcdefgh ij", 8, 0, ""}, // a first word as long as the width: line 0 empty
        {"abcdefgh ij", 8, 1, "abcdefgh"},
        {"abcdefgh ij", 8, 2, "ij"},
        {"ab cd abcdefghijk x", 8, 0, "ab cd"}, // a word longer than the width...
        {"ab cd abcdefghijk x", 8, 1, ""},      // ...makes its line and every later one empty
        {"ab cd abcdefghijk x", 8, 2, ""},
        {"", 10, 0, ""},
        {"  lead   and  trail  ", 40, 0, "lead and trail"},
        {"line\nfeed word", 40, 0, "line\nfeed word"},
        // Only blanks are trimmed; a line made of a TAB or line-feed word is a line, not the end.
        {"end. \n", 40, 0, "end. \n"},
        {"aaaaaaaa \t bbbbbbbbb", 10, 1, "\t"},
        {"aaaaaaaa \t bbbbbbbbb", 10, 2, "bbbbbbbbb"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.line, GetWrappedLine(c.text, c.width, c.n))
            << c.text << " width " << c.width << " line " << c.n;
}

TEST(TextHelpers, URLEncode)
{
    struct Case
    {
        wxString text;
        const char* encoded;
    } cases[] = {
        {"a b&c", "a+b%26c"},
        {"~*", "%7E%2A"},
        {"Az09.-_", "Az09.-_"},
        {"a=1/2?", "a%3D1%2F2%3F"},
        {wxString(wxUniChar(0xE9)), "%E9"},
        {wxString(wxUniChar(0x4E2D)), "%E4%B8%AD"}, // above 0xFF: its UTF-8 bytes
        {wxString(wxUniChar(0x1F600)), "%F0%9F%98%80"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.encoded, URLEncode(c.text)) << c.encoded;
}

TEST(TextHelpers, IsSameSubnet)
{
    EXPECT_TRUE(IsSameSubnet("192.168.1.10", "192.168.1.200", "255.255.255.0"));
    EXPECT_FALSE(IsSameSubnet("192.168.1.10", "192.168.1.200", "255.255.255.128"));
    EXPECT_FALSE(IsSameSubnet("192.168.1.10", "10.0.0.1", "255.0.0.0"));
    EXPECT_TRUE(IsSameSubnet("192.168.1.10", "10.0.0.1", "0.0.0.0"));
    // A malformed address counts as 255.255.255.255.
    EXPECT_TRUE(IsSameSubnet("bad", "255.255.255.255", "255.255.255.0"));
}

TEST(TextHelpers, CheckIPAddress)
{
    struct Case
    {
        const char* text;
        int result;
    } cases[] = {
        {"0.0.0.0", 0},   {"192.168.1.1", 0},     {"1.2.3.4.", 0},
        {".1.2.3.4", 0},  {"255.255.255.255", 0}, {"1..2.3", 1},
        {"1.2.3", 1},     {"1.2.3.4.5", 1},       {"256.1.1.1", 1},
        {"01.2.3.4", 1},  {"1.00.3.4", 1},        {"1.2.3.4a", 1},
        {" 1.2.3.4", 1},  {"+1.2.3.4", 1},        {"", 1},
        {".", 1},         {"1.2.3.-4", 1},        {"99999999999.1.1.1", 1},
        {"..1.2.3.4", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.result, CheckIPAddress(c.text)) << "'" << c.text << "'";
    EXPECT_EQ(1, CheckIPAddress(static_cast<const char*>(nullptr)));
    EXPECT_EQ(0, CheckIPAddress(wxString("10.0.0.1")));
}

// Strict: four decimal parts 0-255, whatever the C library's inet_addr would accept.
TEST(InetAddress, StrictDottedQuad)
{
    struct Case
    {
        const char* text;
        bool valid;
    } cases[] = {
        {"192.168.1.2", true}, {"0.0.0.0", true}, {"255.255.255.255", true}, {"1.2.3.4.", true},
        {".1.2.3.4", true},    {"1.2.3", false},  {"1.2.3.4.5", false},      {"0x7f.0.0.1", false},
        {"010.0.0.1", false},  {"127.1", false},  {"1.2.3.4 junk", false},   {" 1.2.3.4", false},
        {"1.2.3.256", false},  {"", false},       {"1.2.3.4..", false},      {"+1.2.3.4", false},
        {"1.2.3.0004", false},
    };
    for (const Case& c : cases) {
        uint32_t value = 0;
        EXPECT_EQ(c.valid, ParseDottedQuad(c.text, value)) << c.text;
        if (!c.valid) {
            EXPECT_EQ(INADDR_ALL_ONES, InetAddr(std::string(c.text))) << c.text;
        }
    }
    uint32_t value = InetAddr(std::string("192.168.1.2"));
    const unsigned char* b = reinterpret_cast<const unsigned char*>(&value);
    EXPECT_EQ(192, b[0]);
    EXPECT_EQ(2, b[3]);
    EXPECT_EQ("192.168.1.2", InetNtoa(value));
}

// Every address the network pages accept is sent as written, never as 255.255.255.255.
TEST(InetAddress, WhatCheckIPAddressAcceptsConvertsAsWritten)
{
    for (const char* text : {"10.0.0.1", "1.2.3.4.", ".1.2.3.4", ".10.20.30.40."}) {
        ASSERT_EQ(0, CheckIPAddress(text)) << text;
        std::string core(text);
        if (core.front() == '.')
            core.erase(0, 1);
        if (core.back() == '.')
            core.pop_back();
        EXPECT_EQ(core, InetNtoa(InetAddr(std::string(text))).ToStdString()) << text;
    }
}

TEST(WireText, Conversions)
{
    EXPECT_EQ("caf\xc3\xa9", ToWire(wxString::FromUTF8("caf\xc3\xa9")));
    EXPECT_EQ(wxString::FromUTF8("caf\xc3\xa9"), FromWire(std::string("caf\xc3\xa9")));
    // Bytes that are not UTF-8 are Latin-1, one character each, valid sequences around them kept.
    wxString mixed = FromWire(std::string("\xe9-\xc3\xa9-\xc3"));
    ASSERT_EQ(5u, mixed.length());
    EXPECT_EQ(0xE9u, mixed[0].GetValue());
    EXPECT_EQ(0xE9u, mixed[2].GetValue());
    EXPECT_EQ(0xC3u, mixed[4].GetValue());
    EXPECT_EQ(0xC0u, FromWire(std::string("\xc0\x80"))[0].GetValue()); // overlong form refused

    EXPECT_EQ("abc", CutOnCharBoundary("abcdef", 3));
    EXPECT_EQ("ab", CutOnCharBoundary("ab\xe4\xb8\xad", 4));
    EXPECT_EQ("ab\xe4\xb8\xad", CutOnCharBoundary("ab\xe4\xb8\xad", 5));
}
