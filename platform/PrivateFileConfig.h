// A configuration file kept as a regular file of its own, readable by its owner only.
#pragma once

#include <string>

#include <wx/fileconf.h>
#include <wx/stream.h>

// The toolkit's file configuration, read and written without ever following a link or
// touching another file: the file is opened with O_NOFOLLOW and only when it is a regular
// file, its mode is set on the file it opened, and every flush writes a new 0600 file beside
// it that then takes its place (and never stays behind). Anything else that stands in its
// place (a link, a device, a FIFO, a folder) is moved aside under a new name and logged.
class PrivateFileConfig : public wxFileConfig
{
public:
    // Reads the file at path (a missing one is an empty configuration).
    static PrivateFileConfig* Open(const wxString& path);
    ~PrivateFileConfig() override;

    // Writes the file when its text changed since it was read or last written.
    bool Flush(bool currentOnly = false) override;

private:
    PrivateFileConfig(const wxString& path, wxInputStream& text);

    // The file's bytes when it is a regular file (its mode then set to 0600); empty otherwise,
    // after whatever stood there was moved aside.
    static std::string ReadOwnFile(const wxString& path);
    // Moves what stands at path out of the way; false when it could not be moved.
    static bool MoveAside(const wxString& path, const std::string& fault);
    bool WriteOwnFile(const std::string& text);

    wxString m_path;
    std::string m_written; // the text the file holds, as far as we know
};
