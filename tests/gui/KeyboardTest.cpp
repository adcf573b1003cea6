// Typing goes where the user looks: under a window manager, text typed right after a page
// is shown lands in its first field, Enter in a field does what Next (or OK) does, the
// share chooser answers Enter and Esc, and a refused password is ready to be typed again.
#include <gtest/gtest.h>

#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <memory>

#include "AppFixture.h"
#include "HDKConfigDlg.h"
#include "HDKConfigWiz_General.h"
#include "HDKConfigWiz_Start.h"
#include "HDKPPPoEDlg.h"
#include "HDKPopWinLogin.h"
#include "HDKPopWinWarning.h"
#include "ShareQueryDlg.h"
#include "WindowManager.h"

using namespace hdktest;

namespace {

class Keyboard : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        m_windowManager = std::make_unique<WindowManager>();
        ASSERT_TRUE(m_windowManager->IsUp());
    }
    void TearDown() override
    {
        AppFixture::TearDown();
        m_windowManager.reset();
    }

    // Types text, then waits until field holds it at its end.
    static bool TypeInto(wxTextCtrl* field, const wxString& text)
    {
        wxUIActionSimulator keys;
        keys.Text(text.utf8_str());
        return WaitFor([&] { return field->GetValue().EndsWith(text); }, 3000);
    }
    static void PressEnter()
    {
        wxUIActionSimulator keys;
        keys.Char(WXK_RETURN);
        Pump(100);
    }

    std::unique_ptr<WindowManager> m_windowManager;
};

TEST_F(Keyboard, PagesTakeTypingInTheirFirstFieldAndEnterDoesWhatNextDoes)
{
    Start("default");
    ASSERT_NE(SelectDevice("OfficeNAS"), nullptr);
    ASSERT_TRUE(WaitFor([&] { return m_frame->IsActive(); }, 3000));

    // The wizard's login page: the user name first; Enter with no password asks for both.
    ShowPage(PAGE_START);
    auto start = Fields(m_frame->m_startPage);
    ASSERT_EQ(start.size(), 2u);
    EXPECT_TRUE(TypeInto(start[0], "admin")) << start[0]->GetValue();
    wxString warning;
    AnswerWarning(&warning);
    PressEnter();
    WaitFor([&] { return !warning.empty(); }, 3000);
    EXPECT_EQ(warning, "Please input username and password.");
    EXPECT_EQ(Current(), PAGE_START);

    // A refused password is selected, so typing replaces it.
    start[1]->SetFocus();
    EXPECT_TRUE(TypeInto(start[1], "wrong"));
    warning.clear();
    AnswerWarning(&warning);
    PressEnter();
    ASSERT_TRUE(WaitFor([&] { return !warning.empty(); }, 8000));
    EXPECT_EQ(warning, "Incorrect password.");
    wxTextCtrl* password = start[1];
    ASSERT_TRUE(WaitFor([password] { return wxWindow::FindFocus() == password; }, 3000));
    long from = 0, to = 0;
    start[1]->GetSelection(&from, &to);
    EXPECT_EQ(from, 0);
    EXPECT_EQ(to, long(start[1]->GetLastPosition()));

    // The general page: typing replaces the host name, Enter moves on.
    ShowPage(PAGE_GENERAL);
    auto general = Fields(m_frame->m_generalPage);
    ASSERT_FALSE(general.empty());
    EXPECT_TRUE(TypeInto(general[0], "nas7"));
    PressEnter();
    EXPECT_TRUE(WaitFor([&] { return Current() != PAGE_GENERAL; }, 3000));
    EXPECT_EQ(m_app->m_controller.m_pending->m_hostname, general[0]->GetValue());

    // The configuration page: Enter in the host name asks for the admin password.
    Controller().SnapshotSelected();
    m_frame->m_configDlg->LoadFromDevice();
    ShowPage(PAGE_CONFIGURATION);
    auto config = Fields(m_frame->m_configDlg);
    ASSERT_FALSE(config.empty());
    EXPECT_TRUE(TypeInto(config[0], "nas8"));
    bool asked = false;
    OnNext<HDKPopWinLogin>([&](HDKPopWinLogin* login) {
        asked = true;
        login->EndModal(1);
    });
    PressEnter();
    EXPECT_TRUE(WaitFor([&] { return asked; }, 3000));

    // The PPPoE page: the user name first, Enter is OK.
    ShowPage(PAGE_PPPOE);
    auto pppoe = Fields(m_frame->m_pppoeDlg);
    ASSERT_FALSE(pppoe.empty());
    EXPECT_TRUE(TypeInto(pppoe[0], "dsl"));
    PressEnter();
    EXPECT_TRUE(WaitForPage(PAGE_CONFIGURATION, 3000));
    Screenshot(m_frame, "keyboard_after_pppoe");
}

TEST_F(Keyboard, ShareChooserAcceptsWithEnterAndCancelsWithEsc)
{
    Start("");
    const struct
    {
        int key;
        int result;
        const char* share;
    } cases[] = {{WXK_RETURN, 1, "public"}, {WXK_ESCAPE, 0, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        ShareQueryDlg prompt;
        OnNextModal([&](wxDialog* dialog) {
            auto fields = Fields(dialog);
            ASSERT_EQ(fields.size(), 1u);
            WaitFor([&] { return wxWindow::FindFocus() == fields[0]; }, 3000);
            EXPECT_TRUE(TypeInto(fields[0], "public"));
            wxUIActionSimulator keys;
            keys.Char(c.key);
        });
        EXPECT_EQ(prompt.ShowModal(), c.result);
        EXPECT_EQ(prompt.GetShare(), c.share);
    }
    EXPECT_TRUE(m_frame->IsShown()) << "Esc in the chooser hid the main frame";
}

} // namespace
