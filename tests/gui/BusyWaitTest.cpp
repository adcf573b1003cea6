// A wait that blocks the program looks busy and forgets the clicks made during it: a click
// on the wizard button while the web login waits for a slow device opens nothing afterwards,
// and the pointer left where the login pop-up was shows the busy cursor all the while.
#include <gtest/gtest.h>

#include <wx/bmpbuttn.h>
#include <wx/textctrl.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "AppFixture.h"
#include "HDKMainDlg.h"
#include "HDKPopWinLogin.h"
#include "ScriptedHttpServer.h"
#include "WindowManager.h"

using namespace hdktest;

namespace {

class BusyWaits : public AppFixture
{
protected:
    void TearDown() override
    {
        HDKMainDlg::s_openBrowser = m_browser;
        Controller().m_selected = nullptr; // the record lives in this fixture
        AppFixture::TearDown();
    }

    // The device page of a device whose web server answers the login after delayMs; the
    // browser is recorded instead of opened.
    HDKMainDlg* ShowSlowDevice(int delayMs)
    {
        if (!m_device.Start({"HTTP/1.0 200 OK\r\nSet-Cookie: authtok=t0k; "
                             "path=/\r\nContent-Length: 2\r\n\r\nok",
                             delayMs}))
            return nullptr;
        Start("");
        m_record.m_ip1 = "127.0.0.1";
        m_record.m_webPort = wxString::Format("%d", m_device.Port());
        m_record.m_url = "http://127.0.0.1:" + m_record.m_webPort;
        m_record.m_modelID = "HDX330";
        Controller().SetSelected(&m_record);
        auto* page = ShowPage<HDKMainDlg>(PAGE_MAIN);
        if (page == nullptr)
            return nullptr;
        page->LayoutButtons();
        Pump(100);
        HDKMainDlg::s_openBrowser = [this](const wxString& url) {
            m_opened.push_back(url);
            return true;
        };
        return page;
    }

    // Waits (off the GUI thread) until the device has the login request.
    void WaitForTheRequest()
    {
        for (int k = 0; k < 500 && m_device.Requests().empty(); ++k)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }

    ScriptedHttpServer m_device;
    NAS m_record;
    std::vector<wxString> m_opened;
    std::function<bool(const wxString&)> m_browser = HDKMainDlg::s_openBrowser;
};

TEST_F(BusyWaits, ClickOnTheWizardButtonDuringAWebLoginIsNotActedOn)
{
    HDKMainDlg* page = ShowSlowDevice(1500);
    ASSERT_NE(page, nullptr);

    // The right end of the wizard button: the login pop-up, gone by then, lay over its left.
    const wxRect wizard = page->GetWizardButton()->GetScreenRect();
    const wxPoint target(wizard.GetRight() - 6, wizard.y + wizard.height / 2);
    std::atomic<bool> clicked{false};
    std::thread user([&] {
        WaitForTheRequest();
        ClickFromOutside(target);
        clicked = true;
    });
    OnNext<HDKPopWinLogin>([](HDKPopWinLogin* popup) {
        popup->GetUserField()->SetValue("bob");
        popup->GetPasswordField()->SetValue("secret");
        Click(popup->GetLoginButton());
    });
    Click(page->GetMediaButton());
    user.join();
    EXPECT_TRUE(clicked);
    ASSERT_TRUE(WaitFor([&] { return !m_opened.empty(); }, 15000));
    EXPECT_EQ(m_record.GetAuthToken(), "t0k");
    Pump(500);
    EXPECT_EQ(Current(), PAGE_MAIN) << "the click made during the wait opened the wizard";
    EXPECT_TRUE(page->GetWizardButton()->IsEnabled());

    // The same click once the wait is over is acted on: it did reach the button.
    ClickFromOutside(target);
    EXPECT_TRUE(WaitForPage(PAGE_START, 3000));
}

TEST_F(BusyWaits, ThePointerWhereTheLoginPopupWasShowsBusyThroughoutTheWait)
{
    WindowManager windowManager; // the usual desktop: pop-ups come and go through it
    ASSERT_TRUE(windowManager.IsUp());
    HDKMainDlg* page = ShowSlowDevice(2500);
    ASSERT_NE(page, nullptr);
    // The busy cursor as it shows with the pointer resting on the page, below the pop-up's place.
    PointFromOutside(page->GetScreenRect().GetLeftTop() + wxPoint(150, 370));
    Pump(300);
    const std::string plain = PointerCursor();
    wxBeginBusyCursor();
    WaitFor([&] { return PointerCursor() != plain; }, 3000);
    Pump(500); // an animated cursor names itself only until its frames run
    const std::string busy = PointerCursor();
    wxEndBusyCursor();
    ASSERT_NE(busy, plain);

    // The user clicks Login with the pointer and leaves it there; the cursor is read from the
    // X server four times while the program waits for the device.
    std::vector<std::string> during;
    std::thread watcher([&] {
        WaitForTheRequest();
        for (int k = 0; k < 4; ++k) {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            during.push_back(PointerCursor());
        }
    });
    OnNext<HDKPopWinLogin>([](HDKPopWinLogin* popup) {
        popup->GetUserField()->SetValue("bob");
        popup->GetPasswordField()->SetValue("secret");
        if (!ClickOnScreen(popup->GetLoginButton())) {
            ADD_FAILURE() << "the pointer never reached the pop-up's Login button";
            Click(popup->GetLoginButton());
        }
    });
    Click(page->GetMediaButton());
    watcher.join();
    ASSERT_TRUE(WaitFor([&] { return !m_opened.empty(); }, 15000));
    EXPECT_EQ(during, std::vector<std::string>(4, busy)) << "the plain cursor is " << plain;

    // Over, the pointer is plain again.
    EXPECT_TRUE(WaitFor([&] { return PointerCursor() != busy; }, 3000));
}

} // namespace
