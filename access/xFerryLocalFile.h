// The local side of an upload: a file opened by the bytes of its name, whatever the C
// locale is, and watched for changes while it is sent.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class xFerryLocalFile
{
public:
    xFerryLocalFile() = default;
    ~xFerryLocalFile();
    xFerryLocalFile(const xFerryLocalFile&) = delete;
    xFerryLocalFile& operator=(const xFerryLocalFile&) = delete;

    enum OpenResult {
        OPENED,
        UNREADABLE, // missing, or cannot be read
        NOT_A_FILE, // a link, a folder, a pipe or a device stands at the path
    };
    // Opens a regular file, named by the bytes of its path, for reading. A link in the
    // last part of the path is not followed: what was planned as a file and is a link
    // now was replaced since. A file planned in a dropped folder (the first rootLength
    // bytes of the path) is reached from that folder down, one folder at a time, and a
    // link in a folder's place is not followed either.
    OpenResult Open(const std::string& path, size_t rootLength = 0);
    void Close();
    std::uint64_t Size() const { return m_size; }
    std::int64_t ModTime() const { return m_modTime; }

    // True while the file is as it was when opened: the same size, modification and
    // change times, and the path still names this very file (not a replacement, nor a
    // link to it).
    bool Unchanged() const;
    // The cheap part of that check, on the open file only (size and times).
    bool SameContent() const;

    // Reads up to count bytes at pos; returns the number read, 0 at the end, -1 on error.
    long ReadAt(std::uint64_t pos, char* buffer, std::size_t count);

    // Size and modification time of a file without opening it; false when absent. Only a
    // file reached as Open reaches it counts: a link in its place is none.
    static bool Stat(const std::string& path, size_t rootLength, std::uint64_t& size,
                     std::int64_t& modTime);

private:
    int m_fd = -1;
    std::string m_path;
    size_t m_rootLength = 0;
    std::uint64_t m_size = 0;
    std::int64_t m_modTime = 0;
    std::int64_t m_changeTime = 0;
    std::uint64_t m_device = 0, m_inode = 0;
};
