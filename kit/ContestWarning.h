// The warning that more than one host answers for the selected device.
#pragma once

class wxWindow;

// When more than one host answers for the selected device, one of them may be playing it:
// shows a warning over parent naming their addresses and returns true, and the caller sends
// the device no password, login or settings. False (nothing shown) otherwise.
bool WarnIfContested(wxWindow* parent);
