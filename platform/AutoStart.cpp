// The XDG autostart entry that stands for the "start with the system" setting.
#include "AutoStart.h"

#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/utils.h>

namespace {

wxString ConfigHome()
{
    wxString home;
    if (wxGetEnv("XDG_CONFIG_HOME", &home) && wxIsAbsolutePath(home))
        return home;
    return wxGetHomeDir() + "/.config";
}

} // namespace

wxString AutoStartEntryPath()
{
    return ConfigHome() + "/autostart/HDK.desktop";
}

bool IsAutoStartEntryPresent()
{
    return wxFileName::FileExists(AutoStartEntryPath());
}

wxString QuoteExecArgument(const wxString& argument)
{
    // Exec quoting: an argument holding a reserved character goes in double
    // quotes, inside which '"', '`', '$' and '\' take a backslash.
    static const wxString reserved = " \t\n\"'\\><~|&;$*?#()`";
    bool quote = argument.empty();
    for (wxUniChar c : argument)
        if (reserved.Find(c) != wxNOT_FOUND)
            quote = true;
    wxString exec;
    if (quote) {
        exec = "\"";
        for (wxUniChar c : argument) {
            if (c == '"' || c == '`' || c == '$' || c == '\\')
                exec += '\\';
            exec += c;
        }
        exec += "\"";
    } else {
        exec = argument;
    }
    // Field codes start with '%'; a literal one is doubled.
    exec.Replace("%", "%%");
    // String-value escapes of the file format apply on top of the quoting.
    wxString value;
    for (wxUniChar c : exec) {
        if (c == '\\')
            value += "\\\\";
        else if (c == '\n')
            value += "\\n";
        else if (c == '\t')
            value += "\\t";
        else if (c == '\r')
            value += "\\r";
        else
            value += c;
    }
    return value;
}

bool WriteAutoStartEntry(const wxString& program)
{
    const wxFileName entry(AutoStartEntryPath());
    if (!entry.DirExists() && !wxFileName::Mkdir(entry.GetPath(), 0755, wxPATH_MKDIR_FULL))
        return false;
    const wxString text = "[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=Kelvo HDK\n"
                          "Exec=" +
                          QuoteExecArgument(program) +
                          "\n"
                          "Terminal=false\n";
    wxFFile file(entry.GetFullPath(), "w");
    if (!file.IsOpened())
        return false;
    const wxScopedCharBuffer bytes = text.utf8_str();
    return file.Write(bytes.data(), bytes.length()) == bytes.length() && file.Close();
}

bool RemoveAutoStartEntry()
{
    const wxString path = AutoStartEntryPath();
    if (wxFileName::FileExists(path))
        wxRemoveFile(path);
    return !wxFileName::FileExists(path);
}
