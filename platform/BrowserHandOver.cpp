// Handing an address that carries a secret to the browser without a command line showing it.
#include "BrowserHandOver.h"

#include <cerrno>
#include <cstdlib>
#include <set>
#include <string>

#include <fcntl.h>
#include <unistd.h>

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/timer.h>

#include "OwnFile.h"

int BrowserHandOver::s_keepSeconds = 60;

namespace {

const char* const PAGE_NAME = "handover";
const char* const PAGE_SUFFIX = ".html";

// The text of an HTML attribute value or script string, safe inside either.
std::string Escaped(const std::string& text)
{
    // Each byte that could end an attribute or a script string, and each control byte, becomes a
    // numeric reference, so '"' (34) turns into "&#34;". Bytes of 0x80 and above pass unchanged,
    // so UTF-8 sequences stay whole.
    std::string out;
    for (const unsigned char c : text) {
        if (c == '&' || c == '<' || c == '>' || c == '"' || c == '\'' || c == '\\' || c < 0x20)
            out += "&#" + std::to_string(c) + ";";
        else
            out += char(c);
    }
    return out;
}

// Removes one page when it fires or when the program ends first, then itself.
class PageRemover : public wxTimer
{
public:
    // Registering in Waiting lets RemoveWaitingPages find each pending remover. The destructor
    // unregisters and unlinks, so the page goes whether the timer fires or the program ends first.
    explicit PageRemover(const std::string& path) : m_path(path) { Waiting().insert(this); }
    ~PageRemover() override
    {
        Waiting().erase(this);
        unlink(m_path.c_str());
    }
    // The one-shot timer owns itself: after it fires, no pointer to it may be used.
    void Notify() override { delete this; }

    static std::set<PageRemover*>& Waiting()
    {
        static std::set<PageRemover*> waiting;
        return waiting;
    }

private:
    std::string m_path;
};

} // namespace

wxString BrowserHandOver::WritePage(const wxString& url, const wxString& folder)
{
    const std::string where(folder.fn_str());
    // A page younger than s_keepSeconds is kept, because another running instance may still have a
    // browser about to read it.
    RemoveLeftPages(folder, true);
    std::string path = OwnFile::TemporaryPattern(where + "/" + PAGE_NAME) + PAGE_SUFFIX;
    // The suffix length (5 for ".html") keeps the suffix after the random part. O_CLOEXEC keeps
    // the descriptor out of the started browser.
    const int fd = mkostemps(&path[0], int(std::string(PAGE_SUFFIX).size()), O_CLOEXEC);
    if (fd < 0) {
        wxLogError("Cannot write the page that opens the device's web pages in %s.", folder);
        return wxString();
    }
    const std::string target = Escaped(url.utf8_string());
    std::string page = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">\n";
    page += "<meta name=\"referrer\" content=\"no-referrer\">\n";
    page += "<meta http-equiv=\"refresh\" content=\"0; url=" + target + "\">\n";
    page += "</head><body><a href=\"" + target + "\">Continue</a></body></html>\n";
    bool written = OwnFile::WriteAll(fd, page.data(), page.size());
    // The descriptor is closed even after a failed write, and a failed close also counts as
    // unwritten; the partial file is then unlinked.
    written = close(fd) == 0 && written;
    if (!written) {
        unlink(path.c_str());
        wxLogError("Cannot write the page that opens the device's web pages in %s.", folder);
        return wxString();
    }
    return wxFileName::FileNameToURL(wxFileName(wxString(path.c_str(), wxConvFile)));
}

void BrowserHandOver::RemoveLater(const wxString& pageURL, int seconds)
{
    const wxFileName page = wxFileName::URLToFileName(pageURL);
    auto* remover = new PageRemover(std::string(page.GetFullPath().fn_str()));
    remover->StartOnce(seconds * 1000);
}

void BrowserHandOver::RemoveWaitingPages()
{
    // Each delete erases its own entry from Waiting, so begin() is read again and the loop ends
    // once the set is empty.
    while (!PageRemover::Waiting().empty())
        delete *PageRemover::Waiting().begin();
}

void BrowserHandOver::RemoveLeftPages(const wxString& folder, bool anotherMayRun)
{
    // When no other run may exist, the age limit is 0 and every leftover page goes.
    OwnFile::RemoveTemporaries(std::string(folder.fn_str()), PAGE_SUFFIX,
                               anotherMayRun ? s_keepSeconds : 0);
}
