// The text-item parser and the value actions: item splitting, numbers (with their overflow rule), lists, split MACs, addresses.
#include "InetAddress.h"
#include "ReplyItems.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {
typedef std::vector<std::pair<std::string, std::string>> Items;

// Passes the text to ForEachItem as a byte pointer plus an explicit size, so a case can hold a
// zero byte before its end. The key and value pairs are kept in the order they arrive, so each
// case compares the whole split at once.
Items Split(const std::string& text)
{
    Items items;
    ForEachItem(
        reinterpret_cast<const unsigned char*>(text.data()), text.size(),
        [&](const std::string& key, const std::string& value) { items.emplace_back(key, value); });
    return items;
}
} // namespace

// Tabs divide items, and runs of tabs yield nothing. The first colon splits key from value, so
// later colons stay in the value. An item with no colon comes back with its own text as both key
// and value.
TEST(ReplyItems, Splitting)
{
    struct Case
    {
        std::string text;
        Items items;
    } cases[] = {
        {"", {}},
        {"\t\t\t", {}},
        {"A:1", {{"A", "1"}}},
        {"\t\tA:1\t\t\tB:2\t", {{"A", "1"}, {"B", "2"}}},
        {"URL:http://10.0.0.1:8080", {{"URL", "http://10.0.0.1:8080"}}},
        {"DDNS", {{"DDNS", "DDNS"}}},
        {"A:", {{"A", ""}}},
        {":v", {{"", "v"}}},
        {std::string("A:1\tB:2\0\tC:3", 13), {{"A", "1"}, {"B", "2"}}}, // a zero byte ends the text
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.items, Split(c.text)) << c.text;
}

// One rule on every platform: blanks, a sign, digits up to the first other character,
// saturation at the ends of the signed 32-bit range.
TEST(ReplyItems, Integers)
{
    struct Case
    {
        const char* text;
        int32_t value;
    } cases[] = {
        {"0", 0},
        {"42", 42},
        {"  7", 7},
        {"+5", 5},
        {"-3", -3},
        {"12abc", 12},
        {"abc", 0},
        {"", 0},
        {"-", 0},
        {" - 4", 0},
        {"2147483647", 2147483647},
        {"2147483648", 2147483647},
        {"99999999999999999999", 2147483647},
        {"-2147483648", INT32_MIN},
        {"-2147483649", INT32_MIN},
        {"-99999999999999999999", INT32_MIN},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.value, ParseItemInteger(c.text)) << c.text;
}

TEST(ReplyItems, UnsignedAddressNumbers)
{
    struct Case
    {
        const char* text;
        uint32_t value;
    } cases[] = {
        {"33663168", 33663168u},
        {"4294967295", 4294967295u},
        {"4294967296", 4294967295u},
        {"18446744073709551617", 4294967295u},
        {" 12", 12u},
        {"-1", 0u},
        {"x", 0u},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.value, ParseItemUnsigned(c.text)) << c.text;

    // DecimalToAddress takes the number's lowest byte as the first octet. 33663168 is 0x0201A8C0,
    // whose bytes from the low end are 192, 168, 1, 2. 16777215 is 0x00FFFFFF, giving
    // 255.255.255.0. AddressToDecimal goes back the same way.
    EXPECT_EQ("192.168.1.2", InetNtoa(DecimalToAddress(33663168u)));
    EXPECT_EQ("255.255.255.0", InetNtoa(DecimalToAddress(16777215u)));
    EXPECT_EQ(33663168u, AddressToDecimal(InetAddr(std::string("192.168.1.2"))));
}

// The part before '@' gives the first three bytes and the part after gives the last three: 1193046
// is 0x123456 and 7903932 is 0x789ABC. A half of -1 yields ff ff ff, although ParseItemUnsigned
// gives 0 for -1.
TEST(ReplyItems, SplitMAC)
{
    struct Case
    {
        const char* text;
        MACBytes bytes;
    } cases[] = {
        {"1193046@7903932", {0x12, 0x34, 0x56, 0x78, 0x9a, 0xbc}},
        {"0@0", {0, 0, 0, 0, 0, 0}},
        {"6699@3951966", {0x00, 0x1a, 0x2b, 0x3c, 0x4d, 0x5e}},
        {"1193046",
         {0x12, 0x34, 0x56, 0x12, 0x34, 0x56}}, // no '@': both halves from the whole value
        {"16777217@x", {0, 0, 1, 0, 0, 0}},     // only the low 24 bits count
        {"99999999999@-1", {0xff, 0xff, 0xff, 0xff, 0xff, 0xff}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.bytes, ParseSplitMAC(c.text)) << c.text;
}

TEST(ReplyItems, Lists)
{
    typedef std::vector<std::string> List;
    // Each element ends at a ';'. The text after the last one is dropped, like c here or the whole
    // of "a", and ";" alone gives one empty element.
    EXPECT_EQ((List{"a", "b", ""}), ParseItemList("a;b;;c"));
    EXPECT_EQ(List{}, ParseItemList(""));
    EXPECT_EQ(List{}, ParseItemList("a"));
    EXPECT_EQ((List{""}), ParseItemList(";"));
}

TEST(ReplyItems, ActionsOnARecord)
{
    const ReplyItemTable table = {
        {"F", ItemAction::Flag, &NAS::m_dhcp},
        {"B", ItemAction::Byte, &NAS::m_deviceNum},
        {"P", ItemAction::Port, &NAS::m_ftpPort},
        {"I", ItemAction::Integer, &NAS::m_result},
        {"Yes", ItemAction::YesFlag, &NAS::m_isAdmin},
        {"Y", ItemAction::YFlag, &NAS::m_isWireless},
        {"L", ItemAction::ListAppend, &NAS::m_shares},
        {"R", ItemAction::ListReplace, &NAS::m_addedUsers},
        {"T", ItemAction::Ignore, {}},
    };
    // Flag turns -2 into 1, and Byte keeps the low byte of 258 (0x102), giving 2. Port turns -1
    // into 65535, while YesFlag and YFlag match exactly Yes and Y. L appends a, b and c, but the
    // empty second R leaves the x from the first, because an empty list replaces nothing.
    std::string text = "F:-2\tB:258\tP:-1\tI:-7\tYes:Yes\tY:Y\tL:a;b;\tL:c;\tR:x;\tR:\tT:ignored";
    NAS nas;
    ParseReplyItems(reinterpret_cast<const unsigned char*>(text.data()), text.size(), table, nas);
    EXPECT_EQ(1, nas.m_dhcp);
    EXPECT_EQ(2, nas.m_deviceNum);
    EXPECT_EQ(65535, nas.m_ftpPort);
    EXPECT_EQ(-7, nas.m_result);
    EXPECT_EQ(1, nas.m_isAdmin);
    EXPECT_EQ(1, nas.m_isWireless);
    EXPECT_EQ(3u, nas.m_shares.size());
    ASSERT_EQ(1u, nas.m_addedUsers.size());
    EXPECT_EQ("x", nas.m_addedUsers[0]);
}
