// The application object: start-up, the configuration file, language, install folder and autostart.
#pragma once

#include <wx/app.h>
#include <wx/intl.h>
#include <wx/string.h>
#include <wx/timer.h>

#include <memory>

#include "HPTController.h"

class HPTGUI;
class xFerryBucket;
class wxFileConfig;
class wxSingleInstanceChecker;

class HPTApp : public wxApp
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

    wxString GetDataDir() const { return m_dataDir; }
    void InitLanguage();
    bool CheckInstallLocation();
    bool IsOlderModel() const;
    // Model id of the selected device record.
    wxString GetSelectedModelID() const;
    // True when start-up shows the xFerry drop window alone: an xFerry user is
    // saved and the saved device (if any) is not an older model.
    bool ShowsDropWindowAlone() const;

    HPTGUI* GetMainFrame() const { return m_mainFrame; }
    wxFileConfig* GetConfig() const { return m_config; }
    int GetLanguage() const { return m_language; }

    HPTController m_controller;
    HPTGUI* m_mainFrame = nullptr;
    xFerryBucket* m_dropWindow = nullptr; // SEAM(xFerry drop window)
    wxSingleInstanceChecker* m_checker = nullptr;
    wxLocale m_locale;
    int m_language = wxLANGUAGE_ENGLISH;
    wxString m_dataDir;
    wxFileConfig* m_config = nullptr;

    // The pause after the saved device was queried, so its reply is in before
    // the device page is shown.
    int m_startupPauseMs = 3000;

protected:
    // The start-up message box (caption, OK button, information icon).
    virtual void ShowMessage(const wxString& text, const wxString& caption);

private:
    bool PrepareDataDir();
    void OpenConfig();
    void RestoreSavedDevice();

    // Tries the end of the session again once open pop-ups have returned.
    std::unique_ptr<wxTimer> m_sessionEndTimer;

    wxDECLARE_EVENT_TABLE();
};

// The application, reached from everywhere; set by start-up.
extern HPTApp* g_App;

// True when the program starts with the user's desktop session.
bool IsAutoStartEnabled();
// Switches starting with the desktop session on or off; returns true.
bool SetAutoStart(bool on);
