// Typing goes where the user looks: under a window manager, every page starts at its first
// control (or at Next where it has none), text typed right after a page is shown lands in its
// first field, Enter in a control does what Next (or OK) does and never goes back, the older
// install chain answers Enter too, the share chooser answers Enter and Esc, and a refused
// password is ready to be typed again. What erases the disks or turns PPPoE off never answers
// the Enter typed to get there: those pages start on the page itself, and that question on
// Cancel.
#include <gtest/gtest.h>

#include <wx/bmpbuttn.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/filepicker.h>
#include <wx/msgdlg.h>
#include <wx/generic/msgdlgg.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <memory>
#include <vector>

#include "AppFixture.h"
#include "HDKConfigDlg.h"
#include "HDKConfigWiz_Adduser.h"
#include "HDKConfigWiz_Confirm.h"
#include "HDKConfigWiz_Final.h"
#include "HDKConfigWiz_General.h"
#include "HDKConfigWiz_SetupPPPoE.h"
#include "HDKConfigWiz_Start.h"
#include "HDKMainDlg.h"
#include "HDKMountNetDrive.h"
#include "HDKTopologyDlg.h"
#include "HDKPPPoEDlg.h"
#include "HDKPopWinLogin.h"
#include "HDKPopWinQuestion.h"
#include "HDKPopWinWarning.h"
#include "HPTConfirmDlg.h"
#include "HPTFWPathDlg.h"
#include "HPTInitNetworkDlg.h"
#include "HPTInstallDlg.h"
#include "ShareQueryDlg.h"
#include "WindowManager.h"
#include "xFerryJobQueueDlg.h"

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
    static void PressEnter() { PressKey(WXK_RETURN); }
    static void PressKey(int key)
    {
        wxUIActionSimulator keys;
        keys.Char(key);
        Pump(100);
    }
    // Presses Tab until target has the keyboard, at most `most` times.
    static bool TabTo(wxWindow* target, int most = 6)
    {
        for (int k = 0; k < most && wxWindow::FindFocus() != target; ++k)
            PressKey(WXK_TAB);
        return WaitFor([target] { return wxWindow::FindFocus() == target; }, 500);
    }

    // The default LAN with its new device selected, a pending copy made and the window active.
    void StartOnFreshDevice()
    {
        Start("default");
        ASSERT_NE(SelectDevice(wxString::FromUTF8(m_lan->Find("fresh")->hostname)), nullptr);
        ASSERT_TRUE(WaitFor([&] { return m_frame->IsActive(); }, 3000));
        Controller().SnapshotSelected();
    }

    wxWindow* Page(int pageId) { return Notebook()->GetPage(Notebook()->GetPageIndexOfId(pageId)); }

    std::unique_ptr<WindowManager> m_windowManager;
};

// What has the keyboard when a page is shown.
enum KeyboardAt { FIELD, CHOICE, ENTER_BUTTON, THE_PAGE };

const char* Name(KeyboardAt at)
{
    const char* names[] = {"a text field", "a choice control", "the button Enter presses",
                           "the page"};
    return names[at];
}

// What kind of window has the keyboard on page.
KeyboardAt StartOf(wxWindow* focus, wxWindow* page, int enterId)
{
    if (focus == page)
        return THE_PAGE;
    if (dynamic_cast<wxTextCtrl*>(focus))
        return FIELD;
    if (dynamic_cast<wxChoice*>(focus) || dynamic_cast<wxCheckBox*>(focus) ||
        dynamic_cast<wxRadioButton*>(focus))
        return CHOICE;
    if (enterId != 0 && focus != nullptr && focus->GetId() == enterId)
        return ENTER_BUTTON;
    return KeyboardAt(-1);
}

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

TEST_F(Keyboard, EveryPageStartsAtAControlOrNextAndEnterNeverGoesBack)
{
    Start("default");
    ASSERT_NE(SelectDevice("OfficeNAS"), nullptr);
    ASSERT_TRUE(WaitFor([&] { return m_frame->IsActive(); }, 3000));
    const struct
    {
        int page;
        KeyboardAt start;
        int enterId; // the button Enter presses; 0: none
    } pages[] = {
        // Pages without a way on start at their first button; the waits have none.
        {PAGE_MAIN, ENTER_BUTTON, ID_MAIN_XFERRY},
        {PAGE_TOPOLOGY, ENTER_BUTTON, ID_TOPOLOGY_REFRESH},
        {PAGE_JOB_LIST, ENTER_BUTTON, 8962}, // Clean up
        {PAGE_CHECKNET, THE_PAGE, 0},
        {PAGE_GOSETUP, THE_PAGE, 0},
        // The wizard.
        {PAGE_START, FIELD, ID_PAGE_NEXT},
        {PAGE_WIZTYPE, CHOICE, ID_PAGE_NEXT},
        {PAGE_SETUPETH, CHOICE, ID_PAGE_NEXT},
        {PAGE_SETUPPPPOE, FIELD, ID_PAGE_NEXT},
        {PAGE_FW, FIELD, ID_PAGE_NEXT},
        {PAGE_PASSWD, FIELD, ID_PAGE_NEXT},
        {PAGE_GENERAL, FIELD, ID_PAGE_NEXT},
        {PAGE_VOLUME, CHOICE, ID_PAGE_NEXT},
        {PAGE_MOUNT, CHOICE, ID_PAGE_NEXT},
        {PAGE_ADDUSER, FIELD, ID_PAGE_NEXT},
        {PAGE_WIZ_CONFIRM, THE_PAGE, 0}, // Next erases the disks
        {PAGE_FINAL, ENTER_BUTTON, ID_FINAL_FINISH},
        // The configuration pages and the drive page.
        {PAGE_CONFIGURATION, FIELD, ID_PAGE_NEXT},
        {PAGE_PPPOE, FIELD, ID_PPPOE_OK},
        {PAGE_MOUNT_DRIVE, CHOICE, ID_MOUNT_OK},
        // The older install chain.
        {PAGE_INIT_NETWORK, FIELD, ID_INITNET_NEXT},
        {PAGE_FW_PATH, FIELD, ID_FWPATH_NEXT},
        {PAGE_CONFIRM, THE_PAGE, 0}, // Next may initialise the disk
        {PAGE_INSTALL, ENTER_BUTTON, ID_INSTALL_DONE},
    };
    for (const auto& c : pages) {
        SCOPED_TRACE(testing::Message() << "page " << c.page);
        ShowPage(c.page);
        wxWindow* page = Page(c.page);
        ASSERT_NE(page, nullptr);
        const bool settled = WaitFor(
            [&] { return StartOf(wxWindow::FindFocus(), page, c.enterId) == c.start; }, 3000);
        wxWindow* focus = wxWindow::FindFocus();
        EXPECT_TRUE(settled) << "the keyboard is not at " << Name(c.start) << " but at "
                             << (focus ? focus->GetClassInfo()->GetClassName() : L"nothing") << " "
                             << (focus ? focus->GetId() : 0);
        // The page's buttons are heard, not acted on: the page stays for the next case.
        std::vector<int> pressed;
        auto record = [&pressed](wxCommandEvent& event) { pressed.push_back(event.GetId()); };
        page->Bind(wxEVT_BUTTON, record);
        PressEnter();
        Pump(100);
        page->Unbind(wxEVT_BUTTON, record);
        EXPECT_EQ(pressed, c.enterId ? std::vector<int>{c.enterId} : std::vector<int>{});
        EXPECT_EQ(Current(), c.page);
    }
}

TEST_F(Keyboard, TheOlderChainGoesOnWithEnterUpToItsConfirmation)
{
    Start("older");
    ASSERT_NE(SelectDevice("HDX310"), nullptr);
    ASSERT_TRUE(WaitFor([&] { return m_frame->IsActive(); }, 3000));
    ShowPage(PAGE_MAIN);
    Click(m_frame->m_mainDlg->GetConfigButton());
    ASSERT_TRUE(WaitForPage(PAGE_INIT_NETWORK));

    // The network page starts at its first field; Enter there sends the settings and goes on.
    HPTInitNetworkDlg* network = m_frame->m_initNetworkDlg;
    ASSERT_TRUE(WaitFor([&] { return wxWindow::FindFocus() == network->m_ip; }, 3000));
    PressEnter();
    ASSERT_TRUE(WaitForPage(PAGE_FW_PATH, 20000)) << network->GetStatusText();
    EXPECT_EQ(m_lan->Log("hdx310", "ConfigNetwork").size(), 2u);

    // The firmware path's field: Enter is Next, which asks about the disk first.
    HPTFWPathDlg* fwPath = m_frame->m_fwPathDlg;
    ASSERT_TRUE(
        WaitFor([&] { return wxWindow::FindFocus() == fwPath->m_picker->GetTextCtrl(); }, 3000));
    fwPath->m_picker->SetPath(HDK_BUILD_DIR "/test-data/firmware.bin");
    ASSERT_TRUE(fwPath->IsDiskChecked());
    wxString caution;
    OnNext<wxGenericMessageDialog>([&](wxGenericMessageDialog* dialog) {
        caution = dialog->GetMessage();
        dialog->EndModal(wxID_OK);
    });
    PressEnter();
    ASSERT_TRUE(WaitForPage(PAGE_CONFIRM, 8000));
    EXPECT_EQ(caution, "All data will be erased for HDD initialization.");

    // The confirmation starts on the page: one more Enter installs nothing; Tab to Next and
    // Enter does.
    HPTConfirmDlg* confirm = m_frame->m_confirmDlg;
    ASSERT_TRUE(WaitFor([&] { return wxWindow::FindFocus() == confirm; }, 3000));
    PressEnter();
    Pump(300);
    EXPECT_EQ(Current(), PAGE_CONFIRM);
    ASSERT_TRUE(TabTo(confirm->m_next));
    PressEnter();
    EXPECT_TRUE(WaitForPage(PAGE_INSTALL, 3000));
}

TEST_F(Keyboard, TwoEntersFromTheAccountsPageEraseNothing)
{
    // Once the user moves to Next, each way of pressing it applies, and once.
    const struct
    {
        const char* how;
        int key; // pressed on Next; 0: a click
    } ways[] = {{"click", 0}, {"Enter", WXK_RETURN}, {"Space", WXK_SPACE}};
    for (const auto& w : ways) {
        SCOPED_TRACE(w.how);
        if (m_app) { // a fresh program and LAN for each way
            TearDown();
            SetUp();
        }
        ASSERT_NO_FATAL_FAILURE(StartOnFreshDevice());
        ShowPage(PAGE_ADDUSER);
        wxTextCtrl* user = m_frame->m_adduserPage->GetUserName(0);
        ASSERT_TRUE(WaitFor([&] { return wxWindow::FindFocus() == user; }, 3000));
        PressEnter();
        ASSERT_TRUE(WaitForPage(PAGE_WIZ_CONFIRM, 3000));

        HDKConfigWiz_Confirm* confirm = m_frame->m_confirmPage;
        ASSERT_TRUE(WaitFor([&] { return wxWindow::FindFocus() == confirm; }, 3000));
        if (w.key == 0)
            Shot("keyboard_confirm_start");
        PressEnter();
        Pump(300);
        EXPECT_EQ(Current(), PAGE_WIZ_CONFIRM);
        EXPECT_TRUE(m_lan->Log("fresh", "WIZ_Config").empty());

        // Next is a Tab or two away.
        wxWindow* next = confirm->FindWindow(ID_PAGE_NEXT);
        ASSERT_TRUE(TabTo(next));
        if (w.key == 0)
            Click(next);
        else
            PressKey(w.key);
        EXPECT_TRUE(
            WaitFor([&] { return m_lan->Log("fresh", "WIZ_Config").size() == 1; }, 5000));
        Pump(300);
        EXPECT_EQ(m_lan->Log("fresh", "WIZ_Config").size(), 1u);
    }
}

// Skip asks before it turns the device's PPPoE off: the keys that answer at once keep it, and
// OK takes a Tab first.
TEST_F(Keyboard, PPPoEQuestionKeepsPPPoEUnlessOKIsChosen)
{
    ASSERT_NO_FATAL_FAILURE(StartOnFreshDevice());
    ShowPage(PAGE_SETUPPPPOE);
    Pending().m_key = "not a key"; // the password cannot travel protected
    Pending().m_pppoeEnable = 1;
    Pending().SetPPPoEUser("isp-user");
    Pending().SetPPPoEPassword("isp-pw");
    const struct
    {
        std::vector<int> keys;
        size_t sent; // ConfigNetwork requests after the answer
    } cases[] = {
        {{WXK_RETURN}, 0},
        {{WXK_SPACE}, 0},
        {{WXK_ESCAPE}, 0},
        {{WXK_TAB, WXK_RETURN}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.keys.size() << " keys, first " << c.keys[0]);
        bool asked = false;
        OnNext<HDKPopWinQuestion>([&](HDKPopWinQuestion* question) {
            asked = true;
            WaitFor([&] { return question->IsActive(); }, 3000);
            Pump(100);
            for (int key : c.keys)
                PressKey(key);
            // A question left open is ended here so the test goes on (and fails).
            wxTheApp->CallAfter([question] {
                WaitFor([question] { return !question->IsModal(); }, 2000);
                if (question->IsModal())
                    question->EndModal(-5);
            });
        });
        Click(m_frame->m_setupPPPoEPage->FindWindow(ID_PAGE_SKIP));
        EXPECT_TRUE(WaitFor([&] { return asked; }, 3000));
        Pump(300);
        EXPECT_EQ(m_lan->Log("fresh", "ConfigNetwork").size(), c.sent);
        if (c.sent == 0) {
            EXPECT_EQ(Current(), PAGE_SETUPPPPOE);
        }
    }
    EXPECT_EQ(Pending().m_pppoeEnable, 1);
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
