// What pages and the window kit reach of the application: the controller, the
// configuration, the data folder, the language, the selected device and page selection.
#pragma once

#include <wx/app.h>
#include <wx/intl.h>
#include <wx/string.h>

#include "HPTController.h"

class wxCommandEvent;
class wxFileConfig;

class HPTAppBase : public wxApp
{
public:
    HPTAppBase();
    ~HPTAppBase() override;

    wxFileConfig* GetConfig() const { return m_config; }
    wxString GetDataDir() const { return m_dataDir; }
    int GetLanguage() const { return m_language; }
    // Model id of the selected device record.
    wxString GetSelectedModelID() const;
    bool IsOlderModel() const;
    // True when an importer login is saved ("/xFerry/Username" exists, whatever it holds).
    bool HasXFerryUser() const;
    // The selected device's record, and the record pages fill before it is sent; the
    // controller holds both from its start, so neither is ever missing.
    NAS& Selected() const { return *m_controller.m_selected; }
    NAS& Pending() const { return *m_controller.m_pending; }

    // Shows the page registered under pageId; the root selects it in the main frame's notebook.
    virtual void SelectPage(int pageId);
    // Runs the device page's open-shares action with this click (the wizard's final page).
    virtual void OpenDeviceShares(wxCommandEvent& event);
    // Gives the older install chain's network page the device and shows it (the root owns the page).
    virtual void OpenOlderInstall(NAS* device);
    // Puts an older install page's title into the main frame's header band, where the frame keeps it.
    virtual void ShowPageTitle(const wxString& title);

    HPTController m_controller;
    int m_language = wxLANGUAGE_ENGLISH;
    wxString m_dataDir;
    wxFileConfig* m_config = nullptr; // owned by the application that opens it
};

// The application, reached from every page; set by start-up.
extern HPTAppBase* g_App;
