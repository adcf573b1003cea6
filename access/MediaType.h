// The kind of a file by its extension, which chooses an upload's picture and destination.
#pragma once

#include <wx/filename.h>

enum MediaType {
    MEDIA_FOLDER = 0,
    MEDIA_TORRENT = 1,
    MEDIA_PHOTO = 2,
    MEDIA_MUSIC = 3,
    MEDIA_VIDEO = 4,
    MEDIA_OTHER = 5
};

// Folder when the path has neither name nor extension; otherwise the first of the
// torrent, picture, music and video lists that holds the lower-cased extension.
MediaType GetMediaType(const wxFileName& file);
