// Telling a file's kind from its extension.
#include "MediaType.h"

#include "SharedTables.h"

template <size_t N>
static bool InList(const wxString (&list)[N], const wxString& ext)
{
    for (const wxString& entry : list)
        if (entry == ext)
            return true;
    return false;
}

MediaType GetMediaType(const wxFileName& file)
{
    if (file.GetName().empty() && file.GetExt().empty())
        return MEDIA_FOLDER;
    const wxString ext = file.GetExt().Lower();
    if (ext == g_TorrentExt)
        return MEDIA_TORRENT;
    if (InList(g_ImageExtensions, ext))
        return MEDIA_PHOTO;
    // Music before video: "3gp" is in both lists and counts as music.
    if (InList(g_AudioExtensions, ext))
        return MEDIA_MUSIC;
    if (InList(g_VideoExtensions, ext))
        return MEDIA_VIDEO;
    return MEDIA_OTHER;
}
