// Scroll bars that stay on the screen.
#pragma once

class wxWindow;

// Turns the toolkit's overlay scroll bars off for a scrolled window, so its bars are
// always drawn beside the content instead of only while the content scrolls.
void KeepScrollBarsShown(wxWindow* scrolled);
