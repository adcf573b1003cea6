// A wait that blocks the program looks busy and forgets the clicks made during it: a click
// on the wizard button while the web login waits for a slow device opens nothing afterwards.
#include <gtest/gtest.h>

#include <wx/bmpbuttn.h>
#include <wx/textctrl.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "AppFixture.h"
#include "HDKMainDlg.h"
#include "HDKPopWinLogin.h"
#include "ScriptedHttpServer.h"

using namespace hdktest;

namespace {

class BusyWaits : public AppFixture
{
protected:
    void TearDown() override
    {
        HDKMainDlg::s_openBrowser = m_browser;
        AppFixture::TearDown();
    }
    std::function<bool(const wxString&)> m_browser = HDKMainDlg::s_openBrowser;
};

TEST_F(BusyWaits, ClickOnTheWizardButtonDuringAWebLoginIsNotActedOn)
{
    ScriptedHttpServer device;
    ASSERT_TRUE(device.Start(
        {"HTTP/1.0 200 OK\r\nSet-Cookie: authtok=t0k; path=/\r\nContent-Length: 2\r\n\r\nok",
         1500}));
    Start("");
    NAS record;
    record.m_ip1 = "127.0.0.1";
    record.m_webPort = wxString::Format("%d", device.Port());
    record.m_url = "http://127.0.0.1:" + record.m_webPort;
    record.m_modelID = "HDX330";
    Controller().SetSelected(&record);
    auto* page = ShowPage<HDKMainDlg>(PAGE_MAIN);
    ASSERT_NE(page, nullptr);
    page->LayoutButtons();
    Pump(100);
    std::vector<wxString> opened;
    HDKMainDlg::s_openBrowser = [&opened](const wxString& url) {
        opened.push_back(url);
        return true;
    };

    // The right end of the wizard button: the login pop-up, gone by then, lay over its left.
    const wxRect wizard = page->GetWizardButton()->GetScreenRect();
    const wxPoint target(wizard.GetRight() - 6, wizard.y + wizard.height / 2);
    std::atomic<bool> clicked{false};
    std::thread user([&] {
        for (int k = 0; k < 500 && device.Requests().empty(); ++k)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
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
    ASSERT_TRUE(WaitFor([&] { return !opened.empty(); }, 15000));
    EXPECT_EQ(record.GetAuthToken(), "t0k");
    Pump(500);
    EXPECT_EQ(Current(), PAGE_MAIN) << "the click made during the wait opened the wizard";
    EXPECT_TRUE(page->GetWizardButton()->IsEnabled());

    // The same click once the wait is over is acted on: it did reach the button.
    ClickFromOutside(target);
    EXPECT_TRUE(WaitForPage(PAGE_START, 3000));
    Controller().m_selected = nullptr; // the record lives on this stack
}

} // namespace
