// The running program's own path from the kernel's view of the process.
#include "ProgramPath.h"

#include <climits>
#include <unistd.h>

wxString GetProgramPath()
{
    char buffer[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0)
        return wxString();
    return wxString::FromUTF8(buffer, static_cast<size_t>(length));
}
