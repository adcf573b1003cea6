// Music tags through the MediaInfo library, loaded at run time on first use. Without
// the library there is no handle and every file reads as untagged.
#pragma once

#include <wx/string.h>

class xFerryMediaInfo
{
public:
    static const char* const DEFAULT_LIBRARY; // "libmediainfo.so.0"

    // Loads the library of that name unless it is loaded already.
    explicit xFerryMediaInfo(const wxString& library = DEFAULT_LIBRARY);

    // True when the library is there and a handle can be made.
    bool IsReady() const { return m_ready; }

    // The performer and album tags of a file, each empty when absent or unreadable.
    void ReadTags(const wxString& path, wxString& performer, wxString& album) const;

private:
    void ReadOpen(const wxString& path, wxString& performer, wxString& album) const;

    bool m_ready;
};
