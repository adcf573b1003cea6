// The constant tables shared by the device page, the wizard and the importer: feature texts, account types, volume layouts, time zones and file extensions.
#pragma once

#include <wx/string.h>
#include <wx/datetime.h>

extern const wxString g_FeatureDescriptions[5];
extern const wxString g_WizardTypeDescriptions[2];

extern const wxString g_AccountTypeNames[2];
extern const wxString g_AccountTypeKeys[2];

extern const wxString g_VolumeTypeNames[4];
extern const wxString g_VolumeTypeIcons[4];

struct TimeZoneEntry
{
    wxTimeSpan offset; // from UTC
    wxString city;     // shown in the list, sent as TZCITY
    wxString tzName;   // sent as TZDATA; may be empty
};

// 92 zones ordered by offset, then a sentinel with offset +99:00 and an empty city:
// users stop at the first entry whose city is empty.
const int TIME_ZONE_COUNT = 92;
extern const TimeZoneEntry g_TimeZones[TIME_ZONE_COUNT + 1];

extern const wxString g_TorrentExt;
extern const wxString g_ImageExtensions[21];
extern const wxString g_AudioExtensions[32];
extern const wxString g_VideoExtensions[38];
