// The time-zone list of the wizard: entry texts and the entry of the PC's own offset from UTC.
#pragma once

#include <ctime>

#include <wx/datetime.h>
#include <wx/string.h>

// The rows of the shared time-zone table before its closing row (the list's entries).
int TimeZoneEntryCount();

// "(GMT+hh:mm) city" for row i (city translated); "(GMT-hh:mm) city" west of UTC.
wxString TimeZoneEntryText(int row);

// The entry for an offset from UTC: the first row with exactly that offset, else the row
// below it, clamped to the list's first and last entries.
int TimeZoneIndexForOffset(const wxTimeSpan& offset);

// The local offset from UTC at a moment, daylight saving included (the C library's tm_gmtoff).
wxTimeSpan LocalUTCOffset(std::time_t when);
