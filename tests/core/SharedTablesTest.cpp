// The shared definition tables: sizes, the time-zone scan and the odd entries kept as they are.
#include "SharedTables.h"

#include <gtest/gtest.h>

namespace {
// Integer division truncates toward zero, which is exact for the table's whole-minute offsets, for
// example -4:30 gives -270.
long Minutes(const wxTimeSpan& span)
{
    return static_cast<long>(span.GetMilliseconds().GetValue() / 60000);
}
} // namespace

// A scan stops at the first empty city, and that happens at index 92. The sentinel row there has a
// 99-hour offset and no tz name. The loop runs up to i = 92, so the sentinel is also part of the
// non-decreasing offset order.
TEST(SharedTables, TimeZoneScanEndsAtTheSentinel)
{
    int rows = 0;
    while (!g_TimeZones[rows].city.empty())
        ++rows;
    EXPECT_EQ(92, rows);
    EXPECT_EQ(99 * 60, Minutes(g_TimeZones[92].offset));
    EXPECT_TRUE(g_TimeZones[92].tzName.empty());
    for (int i = 1; i <= 92; ++i)
        EXPECT_LE(Minutes(g_TimeZones[i - 1].offset), Minutes(g_TimeZones[i].offset)) << i;
}

TEST(SharedTables, TimeZoneRows)
{
    // Row numbers count from 1.
    struct Case
    {
        int row;
        long minutes;
        const char* city;
        const char* tzName;
    } cases[] = {
        {1, -12 * 60, "Eniwetok,Kwajalein", ""},
        {5, -8 * 60, "Pacific Time (US & Canada)", "PST8PDT"},
        {8, -7 * 60, "Arizona", ""},
        {10, -7 * 60, "Arizona", ""},
        {18, -(4 * 60 + 30), "Caracas", ""},
        {24, -(3 * 60 + 30), "Newfoundland", "Canada/Newfoundland"},
        {33, 0, "Dublin,Edinburgh,Lisbon,London", "WET"},
        {54, 3 * 60, "Tehran", "Iran"},
        {59, 4 * 60 + 30, "Kabul", ""},
        {63, 5 * 60 + 30, "Chennai,Kolkata,Mumbai,New Delhi", ""},
        {64, 5 * 60 + 30, "Colombo", ""},
        {65, 5 * 60 + 45, "Kathmandu", ""},
        {68, 6 * 60 + 30, "Yangon (Rangoon)", ""},
        {69, 7 * 60, "Krasnoyarsk", "Aska/Krasnoyask"},
        {80, 9 * 60 + 30, "Adelaide", "Australia/Adelaide"},
        {81, 9 * 60 + 30, "Darwin", ""},
        {92, 13 * 60, "Nuku'alofa", ""},
    };
    for (const Case& c : cases) {
        const TimeZoneEntry& e = g_TimeZones[c.row - 1];
        EXPECT_EQ(c.minutes, Minutes(e.offset)) << c.row;
        EXPECT_EQ(c.city, e.city) << c.row;
        EXPECT_EQ(c.tzName, e.tzName) << c.row;
    }
    // "Arizona" is stored at both rows 8 and 10, so a lookup by city name that takes the first
    // match lands on row 8.
    int firstArizona = -1;
    for (int i = 0; i < 92 && firstArizona < 0; ++i)
        if (g_TimeZones[i].city == "Arizona")
            firstArizona = i + 1;
    EXPECT_EQ(8, firstArizona);
}

TEST(SharedTables, TextsAndExtensions)
{
    // Texts are compared exactly, including the trailing space and the spelling inside the feature
    // text.
    EXPECT_EQ("Configure the Ethernet or PPPoE network only. ", g_WizardTypeDescriptions[1]);
    EXPECT_TRUE(g_FeatureDescriptions[1].Contains("throuth your web browser"));
    EXPECT_EQ("user", g_AccountTypeKeys[0]);
    EXPECT_EQ("admin", g_AccountTypeKeys[1]);
    EXPECT_EQ("RAID 1 - recommended", g_VolumeTypeNames[3]);
    EXPECT_EQ("resource/raid1.png", g_VolumeTypeIcons[3]);
    EXPECT_EQ("torrent", g_TorrentExt);
    // Fixed indexes pin each extension's position in its list, and "3gp" is checked in both the
    // audio and the video lists.
    EXPECT_EQ("bmp", g_ImageExtensions[0]);
    EXPECT_EQ("ppm", g_ImageExtensions[20]);
    EXPECT_EQ("m3u", g_AudioExtensions[31]);
    EXPECT_EQ("aif", g_AudioExtensions[23]);
    EXPECT_EQ("3gp", g_AudioExtensions[21]);
    EXPECT_EQ("3gp", g_VideoExtensions[33]);
    EXPECT_EQ("sub", g_VideoExtensions[37]);
}
