// A local folder held open, so that what lies in it is reached through the folder itself:
// a link put in the place of a folder below it is never followed.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <string>
#include <vector>

class xFerryLocalFolder
{
public:
    // Not open: names are taken as whole paths from the current folder.
    xFerryLocalFolder() = default;
    ~xFerryLocalFolder();
    xFerryLocalFolder(xFerryLocalFolder&& other) noexcept;
    xFerryLocalFolder& operator=(xFerryLocalFolder&& other) noexcept;
    xFerryLocalFolder(const xFerryLocalFolder&) = delete;
    xFerryLocalFolder& operator=(const xFerryLocalFolder&) = delete;

    // The folder at path; links on the way are followed, as the user named it so.
    bool Open(const std::string& path);
    // The folder name inside parent, never through a link. False, with errno, when it is
    // missing, unreadable or something else (ELOOP or ENOTDIR: a link or no folder).
    bool OpenIn(const xFerryLocalFolder& parent, const std::string& name);
    // The folder that holds the last part of path, reached from its first rootLength bytes
    // (the dropped folder) down one part at a time; name gets that last part. With
    // rootLength 0 the folder stays closed and name is the whole path. False, with errno
    // as OpenIn sets it, when a part on the way is no folder or cannot be opened.
    bool OpenParent(const std::string& path, size_t rootLength, std::string& name);

    // For the *at calls: the open folder, or the current folder when none is open.
    int Handle() const;
    // The entry's own status: a link is described, not followed.
    bool StatEntry(const std::string& name, struct stat& st) const;
    // The names of the entries, sorted, without "." and "..".
    std::vector<std::string> List() const;

private:
    void Close();

    int m_fd = -1;
};
