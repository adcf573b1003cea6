// A configuration file kept as a regular file of its own, readable by its owner only.
#include "PrivateFileConfig.h"

#include <cerrno>
#include <cstring>

#include <sys/stat.h>

#include <wx/log.h>
#include <wx/mstream.h>

#include "OwnFile.h"

namespace {

// A configuration file is a few kilobytes; anything near this is not ours.
const size_t MAX_CONFIG_SIZE = 1024 * 1024;

std::string Native(const wxString& path)
{
    return std::string(path.fn_str());
}

} // namespace

PrivateFileConfig* PrivateFileConfig::Open(const wxString& path)
{
    const std::string bytes = ReadOwnFile(path);
    wxMemoryInputStream text(bytes.data(), bytes.size());
    return new PrivateFileConfig(path, text);
}

PrivateFileConfig::PrivateFileConfig(const wxString& path, wxInputStream& text)
    : wxFileConfig(text), m_path(path)
{
    // What Flush compares against: the text as this class writes it, so an unchanged
    // configuration is not written again.
    wxMemoryOutputStream out;
    Save(out);
    m_written.resize(out.GetLength());
    out.CopyTo(&m_written[0], m_written.size());
    struct stat st;
    if (lstat(Native(m_path).c_str(), &st) != 0)
        m_written.clear(); // no file yet: the first change creates it
}

PrivateFileConfig::~PrivateFileConfig()
{
    Flush();
}

std::string PrivateFileConfig::ReadOwnFile(const wxString& path)
{
    std::string bytes, fault;
    // It holds passwords: readable by its owner only, also when an earlier version left it
    // readable by others.
    if (OwnFile::Read(Native(path), MAX_CONFIG_SIZE, bytes, fault, true) == OwnFile::READ_REFUSED)
        MoveAside(path, fault);
    return bytes;
}

bool PrivateFileConfig::MoveAside(const wxString& path, const std::string& fault)
{
    const std::string aside = OwnFile::SetAside(Native(path), Native(path) + ".moved");
    if (aside.empty()) {
        wxLogError("The configuration file %s %s and cannot be moved aside: %s.", path, fault,
                   strerror(errno));
        return false;
    }
    wxLogWarning("The configuration file %s %s; it was moved to %s.", path, fault,
                 wxString(aside.c_str(), wxConvFile));
    return true;
}

bool PrivateFileConfig::Flush(bool)
{
    wxMemoryOutputStream out;
    if (!Save(out))
        return false;
    std::string text(out.GetLength(), '\0');
    out.CopyTo(&text[0], text.size());

    struct stat st;
    const bool ownFile = lstat(Native(m_path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
    if (text == m_written && (ownFile || text.empty()))
        return true;
    if (!WriteOwnFile(text))
        return false;
    m_written = text;
    return true;
}

bool PrivateFileConfig::WriteOwnFile(const std::string& text)
{
    const std::string name = Native(m_path);
    struct stat st;
    if (lstat(name.c_str(), &st) == 0 && !S_ISREG(st.st_mode) &&
        !MoveAside(m_path, OwnFile::Describe(name)))
        return false;
    if (const int error = OwnFile::Write(name, text)) {
        wxLogError("Cannot write the configuration file %s: %s.", m_path, strerror(error));
        return false;
    }
    return true;
}
