// The application object: start-up, the configuration file, language, install folder and autostart.
#pragma once

#include <wx/intl.h>
#include <wx/string.h>
#include <wx/timer.h>

#include <memory>

#include <wx/weakref.h>

#include "HPTAppBase.h"
#include "xFerryBucket.h"

class HPTGUI;
class wxTopLevelWindow;
class wxSingleInstanceChecker;

class HPTApp : public HPTAppBase
{
public:
    HPTApp();
    ~HPTApp() override;

    bool OnInit() override;
    int OnExit() override;
    void OnEndSession(wxCloseEvent& event);

    // Steps after the toolkit's own initialisation; false ends the program.
    bool Startup();
    // Leaves the event loop at once (end of the user's session).
    void EndSession();

    void InitLanguage();
    bool CheckInstallLocation();
    // True when start-up shows the xFerry drop window alone: an xFerry user is
    // saved and the saved device (if any) is not an older model.
    bool ShowsDropWindowAlone() const;

    HPTGUI* GetMainFrame() const { return m_mainFrame; }
    // Selects the page in the main frame's notebook.
    void SelectPage(int pageId) override;
    // The xFerry drop window, once start-up has made it.
    wxTopLevelWindow* GetDropWindow() const;
    // The device page's open-shares action.
    void OpenDeviceShares(wxCommandEvent& event) override;
    // Hands the device to the older install chain's network page and shows it.
    void OpenOlderInstall(NAS* device) override;
    // The main frame keeps the title in its header band while an older install page is shown.
    void ShowPageTitle(const wxString& title) override;

    HPTGUI* m_mainFrame = nullptr;
    // Closing the frame or the tray's Exit may destroy it first.
    wxWeakRef<xFerryBucket> m_dropWindow;
    wxSingleInstanceChecker* m_checker = nullptr;
    wxLocale m_locale;

    // The pause after the saved device was queried, so its reply is in before
    // the device page is shown.
    int m_startupPauseMs = 3000;

protected:
    // The start-up message box (caption, OK button, information icon).
    virtual void ShowMessage(const wxString& text, const wxString& caption);

private:
    bool PrepareDataDir();
    void RemoveLeftovers();
    void RemoveInstallLeftovers();
    void OpenConfig();
    void RestoreSavedDevice();

    // Tries the end of the session again once open pop-ups have returned.
    std::unique_ptr<wxTimer> m_sessionEndTimer;

    wxDECLARE_EVENT_TABLE();
};

// True when the program starts with the user's desktop session.
bool IsAutoStartEnabled();
// Switches starting with the desktop session on or off; returns true.
bool SetAutoStart(bool on);
