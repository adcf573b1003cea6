// Time-zone choice, volume layouts and capacities, the summary's clock stamp and the apply result.
#include "DiskLayout.h"
#include "NAS.h"
#include "TimeZoneChoice.h"
#include "WizardApply.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace {
// The sign covers hours and minutes together, so Offset(-1, 3, 30) is -210 minutes, not -150.
wxTimeSpan Offset(int sign, int hours, int minutes)
{
    return wxTimeSpan::Minutes(sign * (hours * 60 + minutes));
}

// Runs with TZ set to a POSIX zone rule (no zone files needed), then restores it.
class ZoneRule
{
public:
    // Remembers whether TZ was set, and its text, before replacing it; tzset makes the C library
    // reread TZ so the new rule is in force at once.
    explicit ZoneRule(const char* rule)
    {
        const char* old = std::getenv("TZ");
        m_had = old != nullptr;
        if (m_had)
            m_old = old;
        setenv("TZ", rule, 1);
        tzset();
    }
    // Puts TZ back, or removes it if there was none, and calls tzset again so later tests see the
    // process's own zone.
    ~ZoneRule()
    {
        if (m_had)
            setenv("TZ", m_old.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    bool m_had = false;
    std::string m_old;
};

// Noon UTC on the given day, with the month counted from 1. timegm reads the fields as UTC
// whatever TZ holds, so the instants do not depend on the ZoneRule in force.
std::time_t UTC(int year, int month, int day)
{
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = 12;
    return timegm(&t);
}

NAS Disks(int count, const char* disk1, const char* disk2)
{
    NAS device;
    device.m_hdAmount = count;
    device.SetDisk1Size(disk1);
    device.SetDisk2Size(disk2);
    return device;
}
} // namespace

TEST(TimeZoneChoice, EntryTexts)
{
    EXPECT_EQ(92, TimeZoneEntryCount());
    EXPECT_EQ("(GMT-12:00) Eniwetok,Kwajalein", TimeZoneEntryText(0));
    EXPECT_EQ("(GMT-03:30) Newfoundland", TimeZoneEntryText(23));
    EXPECT_EQ("(GMT+00:00) Casablanca", TimeZoneEntryText(31));
    EXPECT_EQ("(GMT+05:45) Kathmandu", TimeZoneEntryText(64));
    EXPECT_EQ("(GMT+13:00) Nuku'alofa", TimeZoneEntryText(91));
}

// TimeZoneIndexForOffset takes the first row with the exact offset. With none, it takes a row with
// the nearest offset below; outside the table it takes the first or last row. So +03:30 gives
// Tehran at +03:00 (53), +05:50 gives Kathmandu (64), -12:30 gives row 0 and +14:00 gives row 91.
TEST(TimeZoneChoice, OffsetSelectsFirstExactRowElseTheLowerOne)
{
    struct Case
    {
        wxTimeSpan offset;
        int index;
        const char* entry;
    } cases[] = {
        {Offset(+1, 8, 0), 70, "(GMT+08:00) Beijing,Chongqing,Hong Kong,Urumqi"},
        {Offset(-1, 5, 0), 14, "(GMT-05:00) Indiana (East)"},
        {Offset(-1, 3, 30), 23, "(GMT-03:30) Newfoundland"},
        {Offset(-1, 4, 30), 17, "(GMT-04:30) Caracas"},
        {Offset(+1, 5, 45), 64, "(GMT+05:45) Kathmandu"},
        {Offset(+1, 0, 0), 31, "(GMT+00:00) Casablanca"},
        {Offset(+1, 3, 30), 53, "(GMT+03:00) Tehran"}, // between rows: the lower one
        {Offset(+1, 5, 50), 64, "(GMT+05:45) Kathmandu"},
        {Offset(-1, 12, 0), 0, "(GMT-12:00) Eniwetok,Kwajalein"},
        {Offset(-1, 12, 30), 0, "(GMT-12:00) Eniwetok,Kwajalein"}, // below the table
        {Offset(+1, 14, 0), 91, "(GMT+13:00) Nuku'alofa"},         // above it
        {Offset(+1, 13, 0), 91, "(GMT+13:00) Nuku'alofa"},
    };
    for (const Case& c : cases) {
        const int index = TimeZoneIndexForOffset(c.offset);
        EXPECT_EQ(c.index, index) << c.entry;
        EXPECT_EQ(c.entry, TimeZoneEntryText(index));
    }
}

// A POSIX rule counts hours west of UTC, so NST3:30 is -03:30 and NPT-5:45 is +05:45.
// LocalUTCOffset returns the offset east of UTC at the given instant, summer time included: the
// CET rule gives +01:00 in January and +02:00 in July.
TEST(TimeZoneChoice, LocalOffsetIncludesDaylightSaving)
{
    struct Case
    {
        const char* rule;
        std::time_t when;
        wxTimeSpan offset;
    } cases[] = {
        {"NST3:30", UTC(2010, 6, 14), Offset(-1, 3, 30)},
        {"VET4:30", UTC(2010, 6, 14), Offset(-1, 4, 30)},
        {"NPT-5:45", UTC(2010, 6, 14), Offset(+1, 5, 45)},
        {"CET-1CEST,M3.5.0,M10.5.0/3", UTC(2010, 1, 14), Offset(+1, 1, 0)},
        {"CET-1CEST,M3.5.0,M10.5.0/3", UTC(2010, 7, 14), Offset(+1, 2, 0)},
        {"EST5EDT,M3.2.0,M11.1.0", UTC(2010, 7, 14), Offset(-1, 4, 0)},
        {"UTC0", UTC(2010, 7, 14), Offset(+1, 0, 0)},
    };
    for (const Case& c : cases) {
        ZoneRule zone(c.rule);
        EXPECT_EQ(c.offset, LocalUTCOffset(c.when)) << c.rule;
    }
    // Central European summer time, +02:00, picks the Amman row, the first +02:00 row by the rule
    // tested above.
    ZoneRule summer("CET-1CEST,M3.5.0,M10.5.0/3");
    EXPECT_EQ("(GMT+02:00) Amman",
              TimeZoneEntryText(TimeZoneIndexForOffset(LocalUTCOffset(UTC(2010, 7, 14)))));
}

// Two disks give four layouts, individual, JBOD, RAID0 and RAID1, preset to RAID1; one or no disk
// gives only individual. Individual and JBOD add both sizes, RAID0 is twice the smaller and RAID1
// the smaller. So 400 and 200 give 600, 600, 400 and 200, and a zero second disk leaves RAID0 and
// RAID1 at 0.00.
TEST(DiskLayout, SizesAndCapacities)
{
    // GB is 1048576 of the units GetDisk1KB returns, so 419430400 shows as 400.00 and 1572864 is
    // 1.5 GB.
    const double GB = 1048576;
    struct Case
    {
        int count;
        const char* disk1;
        const char* disk2;
        int layouts;
        int preset;
        const char* slot1;
        const char* slot2;
        const char* individual;
        const char* jbod;
        const char* raid0;
        const char* raid1;
    } cases[] = {
        {2, "419430400", "209715200", 4, LAYOUT_RAID1, "400.00", "200.00", "600.00", "600.00",
         "400.00", "200.00"},
        // Totals come from the sizes, not from the rounded slot texts (0.95 + 0.95 would be 1.90).
        {2, "1000000", "1000000", 4, LAYOUT_RAID1, "0.95", "0.95", "1.91", "1.91", "1.91", "0.95"},
        {2, "976762584", "0", 4, LAYOUT_RAID1, "931.51", "0.00", "931.51", "931.51", "0.00",
         "0.00"},
        {1, "0", "209715200", 1, LAYOUT_INDIVIDUAL, "0.00", "200.00", "200.00", "", "", ""},
        {1, "12abc", "x7", 1, LAYOUT_INDIVIDUAL, "0.00", "0.00", "0.00", "", "",
         ""}, // leading numbers only
        {0, "0", "0", 1, LAYOUT_INDIVIDUAL, "0.00", "0.00", "0.00", "", "", ""},
    };
    for (const Case& c : cases) {
        DiskLayout layout;
        layout.Load(Disks(c.count, c.disk1, c.disk2));
        SCOPED_TRACE(wxString::Format("%d disks %s %s", c.count, c.disk1, c.disk2).ToStdString());
        EXPECT_EQ(c.layouts, layout.GetLayoutCount());
        EXPECT_EQ(c.preset, layout.GetDefaultLayout());
        // Each slot is formatted from its own size: 1000000 / 1048576 = 0.9537 shows as 0.95,
        // while the sum 1.9073 shows as 1.91.
        EXPECT_EQ(c.slot1, FormatGB(layout.GetDisk1KB()));
        EXPECT_EQ(c.slot2, FormatGB(layout.GetDisk2KB()));
        // totals follows the layout index order GetCapacityKB uses; rows with one layout check
        // only index 0.
        const char* totals[4] = {c.individual, c.jbod, c.raid0, c.raid1};
        for (int i = 0; i < c.layouts; ++i)
            EXPECT_EQ(totals[i], FormatGB(layout.GetCapacityKB(i))) << i;
    }
    // LeadingNumber reads the number at the start of the text and ignores the rest; text that does
    // not start with one gives 0.
    EXPECT_DOUBLE_EQ(12 * 1.0, LeadingNumber("12abc"));
    EXPECT_DOUBLE_EQ(0, LeadingNumber("abc12"));
    EXPECT_DOUBLE_EQ(1.5 * GB, LeadingNumber("1572864.0"));
}

// WriteTo always sets /dev/md0, Internal and XFS. With two disks the disk list names both. With
// one, it names only disk2 when disk1's size text is exactly "0", and disk1 otherwise.
TEST(DiskLayout, VolumeValuesWritten)
{
    struct Case
    {
        int count;
        const char* disk1;
        int layout;
        const char* disk;
        const char* raid;
    } cases[] = {
        {2, "100", LAYOUT_INDIVIDUAL, "disk1 disk2", "Individual JBOD"},
        {2, "100", LAYOUT_JBOD, "disk1 disk2", "JBOD"},
        {2, "100", LAYOUT_RAID0, "disk1 disk2", "RAID0"},
        {2, "100", LAYOUT_RAID1, "disk1 disk2", "RAID1"},
        {1, "0", LAYOUT_INDIVIDUAL, "disk2", "Individual JBOD"},
        {1, "100", LAYOUT_INDIVIDUAL, "disk1", "Individual JBOD"},
        {1, "0.0", LAYOUT_INDIVIDUAL, "disk1",
         "Individual JBOD"}, // only the text "0" is an empty slot
    };
    for (const Case& c : cases) {
        DiskLayout layout;
        layout.Load(Disks(c.count, c.disk1, "100"));
        NAS pending;
        layout.WriteTo(pending, c.layout);
        EXPECT_EQ("/dev/md0", pending.GetVolDevNode());
        EXPECT_EQ(c.disk, pending.GetVolDisk()) << c.count << " " << c.disk1 << " " << c.layout;
        EXPECT_EQ("Internal", pending.GetVolInterface());
        EXPECT_EQ("XFS", pending.GetVolFSType());
        EXPECT_EQ(c.raid, pending.GetVolRAIDType());
    }
}

// One wxDateTime fills the pending date and time, seconds included, and the returned summary,
// which stops at minutes: 09:05:07 is stored and 09:05 shown.
TEST(WizardApply, OneClockReadingStampsDateTimeAndSummary)
{
    NAS pending;
    const wxString shown =
        StampSettingsTime(pending, wxDateTime(14, wxDateTime::Jun, 2010, 9, 5, 7));
    EXPECT_EQ("2010-06-14 09:05", shown);
    EXPECT_EQ("2010-06-14", pending.GetCurDate());
    EXPECT_EQ("09:05:07", pending.GetCurTime());
}

// -1 means still waiting and 0 means done, both with no message. 1 to 3 have their own texts, any
// other number is shown in parentheses, and WIZ_RESULT_UNREADABLE gets the same text without one.
TEST(WizardApply, ResultCodes)
{
    struct Case
    {
        int result;
        WizOutcome outcome;
        const char* message;
    } cases[] = {
        {-1, WIZ_OUTCOME_WAITING, ""},
        {0, WIZ_OUTCOME_DONE, ""},
        {1, WIZ_OUTCOME_FAILED, "Failed to create a volume."},
        {2, WIZ_OUTCOME_FAILED, "Failed to add a user."},
        {3, WIZ_OUTCOME_FAILED, "Failed to delete a volume."},
        {4, WIZ_OUTCOME_FAILED, "The NAS reported an unknown result (4)."},
        {-2, WIZ_OUTCOME_FAILED, "The NAS reported an unknown result (-2)."},
        {WIZ_RESULT_UNREADABLE, WIZ_OUTCOME_FAILED, "The NAS reported an unknown result."},
        {255, WIZ_OUTCOME_FAILED, "The NAS reported an unknown result (255)."},
    };
    for (const Case& c : cases) {
        wxString message;
        EXPECT_EQ(c.outcome, JudgeWizResult(c.result, message)) << c.result;
        EXPECT_EQ(c.message, message) << c.result;
    }
}
