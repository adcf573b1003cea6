// Reading music tags with the MediaInfo library. This file is built with UNICODE, so
// the library is called with wide texts and non-ASCII tags come back whole.
#include "xFerryMediaInfo.h"

#include <dlfcn.h>
#include <locale.h>

#include <string>

#include <MediaInfoDLL/MediaInfoDLL.h>

const char* const xFerryMediaInfo::DEFAULT_LIBRARY = MEDIAINFODLL_NAME;

namespace {

// The loader header keeps one module for this file. It is opened here under the
// requested name, so the header's own loader only fetches the functions from it; a
// name that cannot be opened gives no handle, whatever is loaded already.
bool LoadMediaInfo(const std::string& name)
{
    static std::string loadedName;
    if (MediaInfo_Module && name == loadedName)
        return true;
    void* module = dlopen(name.c_str(), RTLD_LAZY);
    if (!module)
        return false;
    if (MediaInfo_Module) {
        dlclose(module);
        return true;
    }
    MediaInfo_Module = module;
    if (MediaInfoDLL_Load() != 1)
        return false;
    loadedName = name;
    return true;
}

wxString FirstLine(const MediaInfoDLL::String& text)
{
    wxString line(text.c_str());
    line.Trim(true);
    return line.BeforeFirst('\n').Trim(true);
}

} // namespace

xFerryMediaInfo::xFerryMediaInfo(const wxString& library)
    : m_ready(LoadMediaInfo(std::string(library.utf8_str())))
{}

void xFerryMediaInfo::ReadTags(const wxString& path, wxString& performer, wxString& album) const
{
    performer.clear();
    album.clear();
    if (!m_ready)
        return;
    // The library turns the wide path into bytes with the C library's conversion, which
    // is plain ASCII in this program; UTF-8 for the call keeps non-ASCII paths openable.
    locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    locale_t previous = utf8 ? uselocale(utf8) : static_cast<locale_t>(0);
    ReadOpen(path, performer, album);
    if (utf8) {
        uselocale(previous);
        freelocale(utf8);
    }
}

void xFerryMediaInfo::ReadOpen(const wxString& path, wxString& performer, wxString& album) const
{
    MediaInfoDLL::MediaInfo info;
    if (!info.IsReady())
        return;
    info.Option(L"Info_Version", L"0.7.27;xFerry;1.00");
    if (info.Open(path.ToStdWstring()) == 0)
        return;
    info.Option(L"Inform", L"General;%Performer%");
    performer = FirstLine(info.Inform());
    info.Option(L"Inform", L"General;%Album%");
    album = FirstLine(info.Inform());
    info.Close();
}
