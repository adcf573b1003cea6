#include "FileManager.h"

#include <wx/utils.h>

bool OpenInFileManager(const wxString& uri)
{
    const wxString program = "xdg-open";
    const wchar_t* argv[] = {program.wc_str(), uri.wc_str(), nullptr};
    return wxExecute(argv, wxEXEC_ASYNC) > 0;
}
