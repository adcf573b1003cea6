// The constant tables shared by the device page, the wizard and the importer.
// Display texts are marked for translation; they are held untranslated and looked up when shown.
#include "SharedTables.h"

#include <cstdlib>

#include <wx/intl.h>

namespace {
// Turns a signed hour count and a minute count into a span. The sign of hours applies to the whole
// offset, and minutes always add to its size. Offset(-4, 30) gives sign -1 and 4*60+30 = 270
// minutes, so -270 * 60000 = -16,200,000 ms, which is -4:30. Offset(+5, 45) gives +345 minutes. An
// hour count of 0 counts as positive, so an offset between -1:00 and 0:00 cannot be written. It
// runs while g_TimeZones is built at program start.
wxTimeSpan Offset(int hours, int minutes)
{
    long sign = hours < 0 ? -1 : 1;
    // All arithmetic is in long. The largest value, the +99 sentinel, is 5940 minutes =
    // 356,400,000 ms, which fits even a 32-bit long.
    return wxTimeSpan::Milliseconds(sign * (std::labs(hours) * 60L + minutes) * 60000L);
}
} // namespace

// wxTRANSLATE only marks a literal for message extraction and yields it unchanged. Each entry
// therefore holds the source text and must go through wxGetTranslation where it is displayed. A
// catalog matches the text exactly, so editing a sentence here loses its translations until the
// catalogs are updated. Like every table in this file, this is a namespace-scope object built by
// dynamic initialization. Code that runs during another file's static initialization must not read
// it.
const wxString g_FeatureDescriptions[5] = {
    wxTRANSLATE("Drag and drop files or folders onto xFerry to copy files to the NAS. Media files "
                "are automatically sorted into the Music, Photo, and Video shares."),
    wxTRANSLATE("Connect to the Home screen to listen to music, enjoy photo slideshows, or watch "
                "video clips throuth your web browser."),
    wxTRANSLATE("Make it easy to use shares on the NAS by mapping them to network drives in "
                "Windows Explorer (My Computer)."),
    wxTRANSLATE("Show the file directory of the NAS in Windows Explorer so you can easily browse "
                "and manage the contents."),
    wxTRANSLATE("Create Shares, assign users' privileges, set up network applications and more in "
                "Administration."),
};

// Index 0 describes the full step-by-step setup and index 1 the network-only setup. These entries
// are plain literals, not marked with wxTRANSLATE.
const wxString g_WizardTypeDescriptions[2] = {
    "Set up the NAS with step-by-step instructions.",
    "Configure the Ethernet or PPPoE network only. ",
};

// Parallel to g_AccountTypeKeys: the name at index i goes with the key at index i. So 0 is the
// normal user ("user") and 1 the administrator ("admin"). Reordering one array without the other
// pairs names with the wrong keys.
const wxString g_AccountTypeNames[2] = {wxTRANSLATE("Normal User"), wxTRANSLATE("Administrator")};
// The keys are not marked for translation, so they stay these exact lower-case texts in every
// display language.
const wxString g_AccountTypeKeys[2] = {"user", "admin"};

// Parallel to g_VolumeTypeIcons by index: 0 individual disks, 1 JBOD, 2 RAID 0, 3 RAID 1. The
// recommendation is part of the display text of index 3 only, so it is translated together with
// that name.
const wxString g_VolumeTypeNames[4] = {
    wxTRANSLATE("Individual Disks"),
    wxTRANSLATE("JBOD"),
    wxTRANSLATE("RAID 0"),
    wxTRANSLATE("RAID 1 - recommended"),
};
// Relative paths with forward slashes, one per entry of g_VolumeTypeNames at the same index, not
// marked for translation. Reordering these without the names shows the wrong picture for a layout.
const wxString g_VolumeTypeIcons[4] = {
    "resource/individual.png",
    "resource/jbod.png",
    "resource/raid0.png",
    "resource/raid1.png",
};

// Odd entries are kept as the devices and saved settings know them ("Tehran" at +03:00,
// "Arizona" twice, the spellings of the city texts).
const TimeZoneEntry g_TimeZones[TIME_ZONE_COUNT + 1] = {
    {Offset(-12, 0), wxTRANSLATE("Eniwetok,Kwajalein"), ""},                              // 1
    {Offset(-11, 0), wxTRANSLATE("Midway Island,Samoa"), ""},                             // 2
    {Offset(-10, 0), wxTRANSLATE("Hawaii"), ""},                                          // 3
    {Offset(-9, 0), wxTRANSLATE("Alaska"), "US/Alaska"},                                  // 4
    {Offset(-8, 0), wxTRANSLATE("Pacific Time (US & Canada)"), "PST8PDT"},                // 5
    {Offset(-8, 0), wxTRANSLATE("Tijuana,Baja California"), "Mexico/BajaNorte"},          // 6
    {Offset(-7, 0), wxTRANSLATE("Mountain Time (US & Canada)"), "MST7MDT"},               // 7
    {Offset(-7, 0), wxTRANSLATE("Arizona"), ""},                                          // 8
    {Offset(-7, 0), wxTRANSLATE("Chihuahua,La Paz,Mazatlan"), "Mexico/BajaSur"},          // 9
    {Offset(-7, 0), wxTRANSLATE("Arizona"), ""},                                          // 10
    {Offset(-6, 0), wxTRANSLATE("Central America"), ""},                                  // 11
    {Offset(-6, 0), wxTRANSLATE("Central Time (US & Canada)"), "CST6CDT"},                // 12
    {Offset(-6, 0), wxTRANSLATE("Mexico City,Mounterry,Guadalajara"), "Mexico/General"},  // 13
    {Offset(-6, 0), wxTRANSLATE("Saskatchewan"), ""},                                     // 14
    {Offset(-5, 0), wxTRANSLATE("Indiana (East)"), ""},                                   // 15
    {Offset(-5, 0), wxTRANSLATE("Eastern Time (US & Canada)"), "EST5EDT"},                // 16
    {Offset(-5, 0), wxTRANSLATE("Santa Fe de Bogota,Lima,Quito,Rio Branco"), ""},         // 17
    {Offset(-4, 30), wxTRANSLATE("Caracas"), ""},                                         // 18
    {Offset(-4, 0), wxTRANSLATE("Atlantic Time (Canada)"), "Canada/Atlantic"},            // 19
    {Offset(-4, 0), wxTRANSLATE("La Poz,San Juan"), ""},                                  // 20
    {Offset(-4, 0), wxTRANSLATE("Santiago"), "Chile/Continental"},                        // 21
    {Offset(-4, 0), wxTRANSLATE("Asuncion"), "America/Asuncion"},                         // 22
    {Offset(-4, 0), wxTRANSLATE("Manaus,Georgetown"), ""},                                // 23
    {Offset(-3, 30), wxTRANSLATE("Newfoundland"), "Canada/Newfoundland"},                 // 24
    {Offset(-3, 0), wxTRANSLATE("Brasilia"), "Brazil/East"},                              // 25
    {Offset(-3, 0), wxTRANSLATE("Buenos Aires"), "America/Argentina/Buenos_Aires"},       // 26
    {Offset(-3, 0), wxTRANSLATE("Greenland"), ""},                                        // 27
    {Offset(-3, 0), wxTRANSLATE("Montevideo"), "America/Montevideo"},                     // 28
    {Offset(-2, 0), wxTRANSLATE("Mid-Atlantic"), ""},                                     // 29
    {Offset(-1, 0), wxTRANSLATE("Azores"), "Atlantic/Azores"},                            // 30
    {Offset(-1, 0), wxTRANSLATE("Cape Verde Is."), ""},                                   // 31
    {Offset(+0, 0), wxTRANSLATE("Casablanca"), ""},                                       // 32
    {Offset(+0, 0), wxTRANSLATE("Dublin,Edinburgh,Lisbon,London"), "WET"},                // 33
    {Offset(+0, 0), wxTRANSLATE("Mengteweiya,Reykjavik"), ""},                            // 34
    {Offset(+1, 0), wxTRANSLATE("Central,West Africa"), ""},                              // 35
    {Offset(+1, 0), wxTRANSLATE("Brussels,Copenhagen,Madrid,Paris"), "CET"},              // 36
    {Offset(+1, 0), wxTRANSLATE("Budapest,Belgrade,Bratislava,Ljubljana,Prague"), "CET"}, // 37
    {Offset(+1, 0), wxTRANSLATE("Amsterdam,Berlin,Bern,Rome,Stockholm,Vienna"), "CET"},   // 38
    {Offset(+1, 0), wxTRANSLATE("Sarajevo,Skopje,Warsaw,Zagreb"), "CET"},                 // 39
    {Offset(+2, 0), wxTRANSLATE("Amman"), "Asia/Amman"},                                  // 40
    {Offset(+2, 0), wxTRANSLATE("Beirut"), "Asia/Beirut"},                                // 41
    {Offset(+2, 0), wxTRANSLATE("Minsk"), "Europe/Minsk"},                                // 42
    {Offset(+2, 0), wxTRANSLATE("Harare,Pitori"), ""},                                    // 43
    {Offset(+2, 0), wxTRANSLATE("Jerusalem"), "Asia/Jerusalem"},                          // 44
    {Offset(+2, 0), wxTRANSLATE("Cairo"), "Africa/Cairo"},                                // 45
    {Offset(+2, 0), wxTRANSLATE("Athens,Bucharest,Istanbul"), "EET"},                     // 46
    {Offset(+2, 0), wxTRANSLATE("Windhoek"), "Africa/Windhoek"},                          // 47
    {Offset(+2, 0), wxTRANSLATE("Helsinki,Kiev,Riga,Sofia,Tallinn,Vilnius"), "EET"},      // 48
    {Offset(+3, 0), wxTRANSLATE("Baghdad"), ""},                                          // 49
    {Offset(+3, 0), wxTRANSLATE("Nairobi"), ""},                                          // 50
    {Offset(+3, 0), wxTRANSLATE("Kuwait,Riyadh"), ""},                                    // 51
    {Offset(+3, 0), wxTRANSLATE("Tbilisi"), ""},                                          // 52
    {Offset(+3, 0), wxTRANSLATE("Moscow,Saint Petersburg,Volgograd"), "Europe/Moscow"},   // 53
    {Offset(+3, 0), wxTRANSLATE("Tehran"), "Iran"},                                       // 54
    {Offset(+4, 0), wxTRANSLATE("Baku"), "Asia/Baku"},                                    // 55
    {Offset(+4, 0), wxTRANSLATE("Abu Dhabi,Muscat,Tbilisi,Kazanl"), ""},                  // 56
    {Offset(+4, 0), wxTRANSLATE("Yerevan"), "Asia/Yerevan"},                              // 57
    {Offset(+4, 0), wxTRANSLATE("Louis port"), "Indian/Mauritius"},                       // 58
    {Offset(+4, 30), wxTRANSLATE("Kabul"), ""},                                           // 59
    {Offset(+5, 0), wxTRANSLATE("Ekaterinburg"), "Asia/Yekaterinburg"},                   // 60
    {Offset(+5, 0), wxTRANSLATE("Islamabad,Karachi"), ""},                                // 61
    {Offset(+5, 0), wxTRANSLATE("Tashkent"), ""},                                         // 62
    {Offset(+5, 30), wxTRANSLATE("Chennai,Kolkata,Mumbai,New Delhi"), ""},                // 63
    {Offset(+5, 30), wxTRANSLATE("Colombo"), ""},                                         // 64
    {Offset(+5, 45), wxTRANSLATE("Kathmandu"), ""},                                       // 65
    {Offset(+6, 0), wxTRANSLATE("Novosibirsk"), "Asia/Novosibirsk"},                      // 66
    {Offset(+6, 0), wxTRANSLATE("Almaty,Astana,Dhaka"), ""},                              // 67
    {Offset(+6, 30), wxTRANSLATE("Yangon (Rangoon)"), ""},                                // 68
    {Offset(+7, 0), wxTRANSLATE("Krasnoyarsk"), "Aska/Krasnoyask"},                       // 69
    {Offset(+7, 0), wxTRANSLATE("Bangkok,Jakarta,Hanoi"), ""},                            // 70
    {Offset(+8, 0), wxTRANSLATE("Beijing,Chongqing,Hong Kong,Urumqi"), ""},               // 71
    {Offset(+8, 0), wxTRANSLATE("Taipei"), ""},                                           // 72
    {Offset(+8, 0), wxTRANSLATE("Irkutsk"), "Asia/Irkutsk"},                              // 73
    {Offset(+8, 0), wxTRANSLATE("Ulan Bator"), ""},                                       // 74
    {Offset(+8, 0), wxTRANSLATE("Singapore"), ""},                                        // 75
    {Offset(+8, 0), wxTRANSLATE("Perth"), "Australia/West"},                              // 76
    {Offset(+9, 0), wxTRANSLATE("Tokyo,Osaka,Hokkaido"), ""},                             // 77
    {Offset(+9, 0), wxTRANSLATE("Yakutsk"), "Asia/Yakutsk"},                              // 78
    {Offset(+9, 0), wxTRANSLATE("Seoul"), ""},                                            // 79
    {Offset(+9, 30), wxTRANSLATE("Adelaide"), "Australia/Adelaide"},                      // 80
    {Offset(+9, 30), wxTRANSLATE("Darwin"), ""},                                          // 81
    {Offset(+10, 0), wxTRANSLATE("Brisbane"), ""},                                        // 82
    {Offset(+10, 0), wxTRANSLATE("Canberra,Melbourne,Sydney"), "Australia/NSW"},          // 83
    {Offset(+10, 0), wxTRANSLATE("Vladivostok"), "Asia/Vladivostok"},                     // 84
    {Offset(+10, 0), wxTRANSLATE("Hobart"), "Australia/Tasmania"},                        // 85
    {Offset(+10, 0), wxTRANSLATE("Guam,Port Moresby"), ""},                               // 86
    {Offset(+11, 0), wxTRANSLATE("Solomon Is.,New Caledonia"), ""},                       // 87
    {Offset(+11, 0), wxTRANSLATE("Magadan"), "Asia/Magadan"},                             // 88
    {Offset(+12, 0), wxTRANSLATE("Petropavlovsk-Kamchatsky"), "Asia/Kamchatka"},          // 89
    {Offset(+12, 0), wxTRANSLATE("Fiji,Marshall Is."), ""},                               // 90
    {Offset(+12, 0), wxTRANSLATE("Wellington,Auckland"), "Pacific/Auckland"},             // 91
    {Offset(+13, 0), wxTRANSLATE("Nuku'alofa"), ""},                                      // 92
    {Offset(+99, 0), "", ""},                                                             // 93
};

// Like the lists below, it is held in lower case without the leading dot. Matching it against a
// file name needs the name's extension in that same form.
const wxString g_TorrentExt = "torrent";

// The size 21 must agree with the declaration in SharedTables.h. More initializers than that is a
// compile error, but fewer would leave the remaining entries as empty wxString values, and nothing
// here checks the count. The entries are not sorted, so the list cannot be binary-searched.
const wxString g_ImageExtensions[21] = {
    "bmp",  "gif", "ico", "jpe", "jpeg", "jpg", "pcx", "pct",  "pict", "png", "tif",
    "tiff", "xbm", "xpm", "jp2", "pcd",  "pnm", "qti", "qtif", "svg",  "ppm",
};

// "aif", "aiff" and "wav" appear twice, "3gp" is also a video extension.
const wxString g_AudioExtensions[32] = {
    "mp3", "mpa", "ogg",  "ra",  "ram", "wav",  "wma", "mka", "ape",  "mp1", "m4a",
    "m4p", "pcm", "lpcm", "dts", "ac3", "flac", "au",  "aif", "aiff", "aac", "3gp",
    "3g2", "aif", "aiff", "rmi", "wav", "wpl",  "pls", "asx", "wax",  "m3u",
};

// The same count rule holds here with 38. "3gp" is in both this list and g_AudioExtensions, so the
// kind such a file gets depends on which list a caller checks first. The subtitle and index
// extensions at the end ("srt", "ssa", "idx", "sub") count as video files too.
const wxString g_VideoExtensions[38] = {
    "dat",   "dvr-ms", "iso",  "m1v", "m2p", "m2t",  "m2v", "mp2", "mpe", "mpeg",
    "mpeg2", "mpg",    "mpg2", "ts",  "vob", "m2ts", "tts", "m4v", "mp4", "avi",
    "divx",  "mjpeg",  "mjpg", "mov", "qt",  "rmvb", "rm",  "ogm", "mkv", "asf",
    "wmv",   "mts",    "flv",  "3gp", "srt", "ssa",  "idx", "sub",
};
