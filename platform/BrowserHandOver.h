// Handing an address that carries a secret to the browser without a command line showing it.
#pragma once

#include <wx/string.h>

// Every local user can read the arguments of every program, so an address with a login
// token never becomes one: the browser is started on a page of the user's own (0600) that
// forwards to the address, and the page is removed soon after, or when the program ends,
// or (after a crash) when it starts again.
class BrowserHandOver
{
public:
    // Writes the forwarding page for url into folder; the page's file:// address, empty when
    // it could not be written. Pages an earlier run left behind are removed first.
    static wxString WritePage(const wxString& url, const wxString& folder);

    // Removes the page of that file:// address after seconds (the browser has read it by then).
    static void RemoveLater(const wxString& pageURL, int seconds);
    // Removes at once the pages still waiting for their time (the program ends).
    static void RemoveWaitingPages();
    // Removes the pages in folder that earlier runs left behind; when another running
    // program may have written one, only those older than s_keepSeconds.
    static void RemoveLeftPages(const wxString& folder, bool anotherMayRun);

    // How long a page stays: long enough for a browser that starts cold.
    static int s_keepSeconds;
};
