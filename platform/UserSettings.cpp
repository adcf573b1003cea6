// Reads the installer's per-user record (the install folder) without ever writing it.
#include "UserSettings.h"

#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/utils.h>
#include <wx/wfstream.h>

wxString UserSettingsPath()
{
    wxString home;
    if (!wxGetEnv("XDG_CONFIG_HOME", &home) || !wxIsAbsolutePath(home))
        home = wxGetHomeDir() + "/.config";
    return home + "/Kelvo/HDK.ini";
}

bool ReadInstallLocation(wxString& folder)
{
    const wxString path = UserSettingsPath();
    if (!wxFileName::FileExists(path))
        return false;
    wxFileInputStream stream(path);
    if (!stream.IsOk())
        return false;
    // Built from a stream, the configuration has no file to write back to.
    wxFileConfig settings(stream);
    return settings.Read("/LOCATION", &folder) && !folder.empty();
}
