// The local side of an upload: a file opened by its UTF-8 path, whatever the C locale is.
#pragma once

#include <cstddef>
#include <cstdint>

#include <wx/filename.h>

class xFerryLocalFile
{
public:
    xFerryLocalFile() = default;
    ~xFerryLocalFile();
    xFerryLocalFile(const xFerryLocalFile&) = delete;
    xFerryLocalFile& operator=(const xFerryLocalFile&) = delete;

    // Opens a regular file for reading; false when it is missing, not a file or unreadable.
    bool Open(const wxFileName& file);
    void Close();
    std::uint64_t Size() const { return m_size; }
    std::int64_t ModTime() const { return m_modTime; }

    // Reads up to count bytes at pos; returns the number read, 0 at the end, -1 on error.
    long ReadAt(std::uint64_t pos, char* buffer, std::size_t count);

    // Size and modification time of a file without opening it; false when absent.
    static bool Stat(const wxFileName& file, std::uint64_t& size, std::int64_t& modTime);

private:
    int m_fd = -1;
    std::uint64_t m_size = 0;
    std::int64_t m_modTime = 0;
};
