// The tray icon's menu in each state of the program, and what its items do.
#include <gtest/gtest.h>

#include <wx/fileconf.h>
#include <wx/menu.h>

#include <memory>
#include <vector>

#include "AppFixture.h"
#include "HDKTaskBarIcon.h"

using namespace hdktest;

namespace {

// The menu's items as ids, a separator as 0; GTK draws the title as an item and a
// separator of the menu's own, which are left out.
std::vector<int> ItemIds(wxMenu& menu)
{
    std::vector<int> ids;
    const wxMenuItemList& items = menu.GetMenuItems();
    const size_t first = menu.GetTitle().empty() ? 0 : 2;
    for (size_t i = first; i < items.size(); ++i)
        ids.push_back(items[i]->IsSeparator() ? 0 : items[i]->GetId());
    return ids;
}

class TrayMenu : public AppFixture
{
protected:
    std::unique_ptr<wxMenu> Menu()
    {
        return std::unique_ptr<wxMenu>(m_frame->m_taskBarIcon->CreatePopupMenu());
    }
};

TEST_F(TrayMenu, ItemsFollowTheFrameTheDeviceAndTheImporterLogin)
{
    Start("default");
    ASSERT_NE(SelectDevice("OfficeNAS"), nullptr);
    ShowPage(PAGE_MAIN);
    m_frame->Show();

    // Frame shown on the device page, no importer login: no "Show Main Screen", no 514.
    auto menu = Menu();
    EXPECT_EQ(menu->GetTitle(), "OfficeNAS");
    EXPECT_EQ(ItemIds(*menu),
              (std::vector<int>{ID_MENU_HIDE_MAIN, 0, ID_MENU_AUTOSTART, ID_MENU_STAY_ON_TOP, 0,
                                ID_MENU_ABOUT, ID_MENU_EXIT}));
    EXPECT_EQ(menu->GetLabelText(ID_MENU_HIDE_MAIN), "Hide Harbor Deploy Kit");
    EXPECT_TRUE(menu->IsEnabled(ID_MENU_EXIT));

    // An importer login and another page: both show items, the drop window's text by its state.
    m_app->GetConfig()->Write("/xFerry/Username", "");
    ShowPage(PAGE_TOPOLOGY);
    m_app->GetDropWindow()->Hide();
    menu = Menu();
    EXPECT_EQ(
        ItemIds(*menu),
        (std::vector<int>{ID_MENU_SHOW_MAIN, ID_MENU_HIDE_MAIN, 0, ID_MENU_TOGGLE_XFERRY, 0,
                          ID_MENU_AUTOSTART, ID_MENU_STAY_ON_TOP, 0, ID_MENU_ABOUT, ID_MENU_EXIT}));
    EXPECT_EQ(menu->GetLabelText(ID_MENU_TOGGLE_XFERRY), "Show xFerry");
    EXPECT_FALSE(menu->IsChecked(ID_MENU_STAY_ON_TOP));

    // While the wizard applies its settings, Exit stays but cannot be chosen.
    ShowPage(PAGE_GOSETUP);
    menu = Menu();
    ASSERT_NE(menu->FindItem(ID_MENU_EXIT), nullptr);
    EXPECT_FALSE(menu->IsEnabled(ID_MENU_EXIT));

    // An older model with the frame hidden: title, "Show Main Screen", separator, About, Exit.
    ShowPage(PAGE_MAIN);
    ASSERT_NE(SelectDevice("HDX330"), nullptr);
    m_frame->Hide();
    menu = Menu();
    EXPECT_EQ(menu->GetTitle(), "HDX330");
    EXPECT_EQ(ItemIds(*menu),
              (std::vector<int>{ID_MENU_SHOW_MAIN, 0, ID_MENU_ABOUT, ID_MENU_EXIT}));
}

TEST_F(TrayMenu, ItemsShowHideAndSwitch)
{
    Start("default", "[xFerry]\nUsername=alice\n");
    ASSERT_NE(SelectDevice("OfficeNAS"), nullptr);
    HDKTaskBarIcon& tray = *m_frame->m_taskBarIcon;
    wxCommandEvent click;

    // "Show File Importer Status" with the frame hidden opens it on the job page.
    m_frame->Hide();
    EXPECT_EQ(Menu()->GetLabelText(ID_MENU_HIDE_MAIN), "Show File Importer Status");
    tray.OnHideMain(click);
    Pump(100);
    EXPECT_TRUE(m_frame->IsShown());
    EXPECT_EQ(Current(), PAGE_JOB_LIST);
    tray.OnHideMain(click);
    EXPECT_FALSE(m_frame->IsShown());

    // "Show Main Screen" brings the frame back on the device page.
    tray.OnShowMain(click);
    Pump(100);
    EXPECT_TRUE(m_frame->IsShown());
    EXPECT_EQ(Current(), PAGE_MAIN);
    m_frame->Hide();

    // A left click with a saved importer login shows the drop window and the frame.
    m_app->GetDropWindow()->Hide();
    wxTaskBarIconEvent left(wxEVT_TASKBAR_LEFT_DOWN, &tray);
    tray.ProcessEvent(left);
    Pump(300);
    EXPECT_TRUE(m_app->GetDropWindow()->IsShown());
    EXPECT_TRUE(m_frame->IsShown());
    EXPECT_EQ(Current(), PAGE_JOB_LIST);
    EXPECT_EQ(Menu()->GetLabelText(ID_MENU_TOGGLE_XFERRY), "Hide xFerry");
    tray.OnToggleXFerry(click);
    Pump(300);
    EXPECT_FALSE(m_app->GetDropWindow()->IsShown());

    // Stay-on-top flips the drop window's style and is saved at once.
    tray.OnStayOnTop(click);
    EXPECT_TRUE(m_app->GetDropWindow()->HasFlag(wxSTAY_ON_TOP));
    EXPECT_TRUE(Menu()->IsChecked(ID_MENU_STAY_ON_TOP));
    wxFileConfig saved(wxEmptyString, wxEmptyString, m_app->GetDataDir() + "/HDK.conf");
    bool onTop = false;
    EXPECT_TRUE(saved.Read("/xFerry/StayOnTop", &onTop) && onTop);

    // Autostart: the item follows the entry it writes and removes.
    const bool before = IsAutoStartEnabled();
    tray.OnAutoStart(click);
    EXPECT_NE(IsAutoStartEnabled(), before);
    EXPECT_EQ(Menu()->IsChecked(ID_MENU_AUTOSTART), !before);
    tray.OnAutoStart(click);
    EXPECT_EQ(IsAutoStartEnabled(), before);

    EXPECT_TRUE(HDKTaskBarIcon::AboutText().Contains("Harbor Deploy Kit"));
}

} // namespace
