// The check of the firmware image a user chose, before anything is sent.
#pragma once

#include <wx/string.h>

// Empty when path names a regular file (links followed); else the message to show: "File
// does not exist." or, for a FIFO, a device, a folder or a socket, that it is not a regular file.
wxString FirmwareImageProblem(const wxString& path);
