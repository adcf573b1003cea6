// The check of the firmware image a user chose, before anything is sent.
#include "FirmwareImage.h"

#include <sys/stat.h>

#include <wx/intl.h>

wxString FirmwareImageProblem(const wxString& path)
{
    struct stat st;
    if (path.empty() || stat(path.fn_str(), &st) != 0)
        return _("File does not exist.");
    if (!S_ISREG(st.st_mode))
        return _("The chosen file is not a regular file.");
    return wxString();
}
