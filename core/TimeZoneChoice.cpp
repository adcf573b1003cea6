// The time-zone list of the wizard: entry texts and the entry of the PC's own offset from UTC.
#include "TimeZoneChoice.h"

#include "SharedTables.h"

#include <wx/intl.h>

// Counts rows up to the first one with an empty city, which closes the table, and never goes past
// TIME_ZONE_COUNT.
int TimeZoneEntryCount()
{
    int count = 0;
    while (count < TIME_ZONE_COUNT && !g_TimeZones[count].city.empty())
        ++count;
    return count;
}

wxString TimeZoneEntryText(int row)
{
    const TimeZoneEntry& zone = g_TimeZones[row];
    // No '+' is added west of UTC because the span's own format supplies the '-' sign.
    const wxString sign = zone.offset.IsNegative() ? "(GMT" : "(GMT+";
    return sign + zone.offset.Format("%H:%M") + ") " + wxGetTranslation(zone.city);
}

int TimeZoneIndexForOffset(const wxTimeSpan& offset)
{
    const int count = TimeZoneEntryCount();
    int i = 0;
    for (; i < count; ++i) {
        if (offset == g_TimeZones[i].offset)
            break;
        // The rows are taken to rise in offset, so an offset between two rows steps back to the
        // lower one: between +05:30 and +06:00, +05:45 stops at +06:00 and gives the +05:30 row.
        if (offset < g_TimeZones[i].offset) {
            --i;
            break;
        }
    }
    // An offset below the first row leaves -1 and one above the last leaves count, so both are
    // clamped here.
    if (i < 0)
        return 0;
    return i >= count ? count - 1 : i;
}

wxTimeSpan LocalUTCOffset(std::time_t when)
{
    std::tm local{};
    // tm_gmtoff is in seconds east of UTC, so +05:30 arrives as 19800.
    localtime_r(&when, &local);
    return wxTimeSpan::Seconds(local.tm_gmtoff);
}
