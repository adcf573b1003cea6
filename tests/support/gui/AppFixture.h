// The running program in a window test: start it against a simulated LAN, select a
// device, show a page, answer the next pop-up.
//
// A page test is a few lines:
//
//     #include "AppFixture.h"
//     #include "HDKConfigWiz_General.h"
//
//     using namespace hdktest;
//
//     class GeneralPage : public AppFixture {};
//
//     TEST_F(GeneralPage, RefusesAnEmptyHostName)
//     {
//         Start("default");                           // a scenario of sim/scenarios, or ""
//         ASSERT_NE(SelectDevice("OfficeNAS"), nullptr);
//         auto* page = ShowPage<HDKConfigWiz_General>(PAGE_GENERAL);
//         wxString warning;
//         AnswerWarning(&warning);                    // before the step that opens it
//         Click(page->FindWindow(ID_PAGE_NEXT));
//         EXPECT_EQ(warning, "...");
//         Screenshot(m_frame, "general_empty_name");  // build/test-artifacts
//     }
//
// m_app is the real application (HPTApp) with its start-up message boxes recorded,
// m_frame its main frame, m_lan the simulated LAN (none for Start("")).
#pragma once

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/string.h>
#include <wx/timer.h>
#include <wx/toplevel.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "GuiTest.h"
#include "HDKPopWinWarning.h"
#include "HPTApp.h"
#include "HPTGUI.h"
#include "HPTNotebook.h"
#include "NAS.h"
#include "PageId.h"
#include "SimLan.h"

namespace hdktest {

// The application with its start-up message boxes recorded instead of shown.
class TestApplication : public HPTApp
{
public:
    std::vector<std::pair<wxString, wxString>> messages; // text, caption

protected:
    void ShowMessage(const wxString& text, const wxString& caption) override
    {
        messages.emplace_back(text, caption);
    }
};

// Empties the test's home folder of what the program keeps there (data folder,
// configuration folders, the single-instance lock).
void ClearHome();

// A new application object that leaves the harness's one the toolkit's instance;
// no pause after the saved device was queried.
std::unique_ptr<TestApplication> MakeApplication();

// Ends the application as the toolkit would (OnExit), then gives the pages the
// harness's application again.
void EndApplication(std::unique_ptr<TestApplication>& app);

class AppFixture : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Brings the scenario's LAN up (none for an empty name), writes config as HDK.conf
    // when given, then starts the program.
    void Start(const std::string& scenario = "", const wxString& config = "");
    // Ends the program as the toolkit would (TearDown does it too); Start runs it again.
    void End();

    HPTController& Controller() { return m_app->m_controller; }
    HPTNotebook* Notebook() { return m_frame->m_notebook; }

    // Waits until the network picture's rows hold these numbers of devices.
    bool WaitForDevices(size_t wired, size_t wireless, int ms = 20000);
    // The listed record with this host name, or null.
    NAS* FindByHost(const wxString& host);
    // Waits until the device with this host name answers, then selects it as a click on
    // its slot does (the page stays); returns the record, null when it never answered.
    NAS* SelectDevice(const wxString& host, int ms = 20000);
    // A second host at address answers the discovery under way as the scenario's device:
    // its reply carries the device's MAC and identity with the host's own address.
    void AnswerAs(const std::string& device, const std::string& address);

    NAS& Selected() { return m_app->Selected(); }
    NAS& Pending() { return m_app->Pending(); }
    int Current() { return Notebook()->GetCurrentPageId(); }
    // Waits until the page is the current one.
    bool WaitForPage(int pageId, int ms = 6000);
    // Saves a screenshot of the main frame after it painted again (build/test-artifacts).
    void Shot(const wxString& name);

    // From the device page into the wizard, logged in as the scenario device's admin; true
    // when the wizard type page shows.
    bool EnterWizardAsAdmin(const std::string& device);
    // Types the new admin password in both fields of the password page and presses Next.
    void TypeNewAdminPassword(const wxString& password);

    // Presses the device page's media button and logs in as admin with the password, with a
    // browser that opens nothing; the device's first web login, Null when none came.
    SimJson WebLoginAsAdmin(const std::string& device, const wxString& password);

    // Makes the page current (its OnPageShown runs) and lets it paint.
    void ShowPage(int pageId);
    template <class Page>
    Page* ShowPage(int pageId)
    {
        ShowPage(pageId);
        const int index = Notebook()->GetPageIndexOfId(pageId);
        return index == NO_PAGE ? nullptr : dynamic_cast<Page*>(Notebook()->GetPage(index));
    }

    std::unique_ptr<SimLan> m_lan;
    std::unique_ptr<TestApplication> m_app;
    HPTGUI* m_frame = nullptr;
    wxString m_cwd;
};

template <class Dialog>
void OnNext(std::function<void(Dialog*)> action, int ms = 8000)
{
    new ModalOfType<Dialog>(std::move(action), ms, true);
}

// Answers the next warning pop-up with OK; its message goes to *text.
void AnswerWarning(wxString* text);

// Clicks the page's button with this id (a test failure when the page has none).
void Press(wxWindow* page, int buttonId);

} // namespace hdktest
