// Reading, writing and setting aside the program's own small files (settings, tables, lists).
#pragma once

#include <cstddef>
#include <string>

#include <sys/types.h>

// Our own files are read only when a regular file of a bounded size stands at the path:
// never through a link, never waiting on a FIFO or a device. They are replaced whole through
// a new 0600 file beside them, and whatever damaged thing stands in their place is moved
// aside under a new name rather than read, followed or overwritten. Paths are native bytes.
class OwnFile
{
public:
    enum ReadResult {
        READ_OK,      // bytes hold the whole file
        READ_MISSING, // nothing stands at the path
        READ_REFUSED  // something stands there that is not ours to read; fault says what
    };

    // Reads the regular file at path, at most maxSize bytes long. makePrivate: the file that
    // was opened (never a name) is made readable by its owner only. fault gets a phrase that
    // follows the file's name in a message ("is a symbolic link", "is too large", ...).
    static ReadResult Read(const std::string& path, size_t maxSize, std::string& bytes,
                           std::string& fault, bool makePrivate = false);

    // Moves whatever stands at path (nothing it points to is touched) to the first free name
    // of base, base-1, base-2, ...; returns the name taken, empty when it could not be moved.
    // A regular file of ours moved so is made readable by its owner only: it may hold
    // passwords, whatever mode it had.
    static std::string SetAside(const std::string& path, const std::string& base);
    // Writes bytes to a new 0600 file at the first free name of base, base-1, ...; returns the
    // name taken, empty when it could not be written (nothing is left behind then).
    static std::string WriteAside(const std::string& base, const std::string& bytes);

    // The mkstemp pattern of a temporary file beside path: path, a marker of ours that no
    // user gives a file (".hdk-temp-"), six X.
    static std::string TemporaryPattern(const std::string& path);

    // A new 0600 file written piece by piece beside path (under a TemporaryPattern name),
    // which takes its place only when committed: its data flushed to the disk, renamed over
    // path, the rename flushed too. So a reader, a crash or a power loss sees the old or the
    // new file, never a part, and a link standing at the path is replaced, not followed. One
    // never committed is removed.
    class Replacement
    {
    public:
        explicit Replacement(const std::string& path);
        ~Replacement();
        Replacement(const Replacement&) = delete;
        Replacement& operator=(const Replacement&) = delete;

        // Each false once a step failed: the rest is not written, and Commit says why.
        bool Append(const char* bytes, size_t count);
        bool Append(const std::string& bytes) { return Append(bytes.data(), bytes.size()); }
        // count zero bytes left as a hole, as a sparse file keeps them.
        bool Skip(size_t count);
        // 0 once the new file stands at path and the rename is on the disk; otherwise the
        // errno of the first step that failed. The file at path is as it was, except when
        // only the folder's flush failed: then the new file stands there, but a power loss
        // may still undo the rename.
        int Commit();

    private:
        std::string m_path, m_temp;
        int m_fd;
        int m_error = 0;
        off_t m_size = 0;
    };

    // Replaces the file at path with text through a Replacement. Returns 0 or the errno.
    static int Write(const std::string& path, const std::string& text);

    // Removes the files in folder named as TemporaryPattern names them, followed by suffix:
    // a name, the marker, six letters or digits, suffix. Whatever the user named otherwise
    // stays. Only regular files of our own go, and only those unchanged for minAgeSeconds.
    static void RemoveTemporaries(const std::string& folder, const std::string& suffix,
                                  int minAgeSeconds = 0);

    // Writes every byte to fd, again after an interruption; false when the system refused.
    static bool WriteAll(int fd, const char* bytes, size_t count);

    // What stands at path, as a fault phrase ("is a FIFO", ...); "is missing" when nothing.
    static std::string Describe(const std::string& path);
};
