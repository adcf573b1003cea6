// The main frame: its shape, page-id table, page switches, header buttons, Esc and dragging.
#include <gtest/gtest.h>

#include <wx/bmpbuttn.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/filefn.h>
#include <wx/utils.h>
#include <wx/taskbar.h>
#include <wx/uiaction.h>

#include "GuiTest.h"
#include "HDKConfigWiz_Start.h"
#include "HDKMainDlg.h"
#include "HDKPageBase.h"
#include "HDKPopWinWarning.h"
#include "HDKTaskBarIcon.h"
#include "HDKTopologyDlg.h"
#include "HPTGUI.h"
#include "HPTInstallDlg.h"
#include "HPTNotebook.h"
#include "Painting.h"
#include "Pictures.h"

namespace {

// The frame with its hide-to-tray step counted.
class CountingFrame : public HPTGUI
{
public:
    int hides = 0;
    void HideToTray() override
    {
        ++hides;
        HPTGUI::HideToTray();
    }
};

class Frame : public testing::Test
{
protected:
    void SetUp() override
    {
        m_frame = new CountingFrame;
        m_frame->Show();
        hdktest::Pump(200);
    }
    void TearDown() override
    {
        m_frame->Destroy();
        hdktest::Pump(50);
    }
    CountingFrame* m_frame = nullptr;
};

} // namespace

TEST_F(Frame, PageIdTableHoldsTheTwentyFourPagesInOrder)
{
    struct Row
    {
        int id;
        const char* caption;
        int windowId;
    } rows[] = {
        {0, "Main", 4106},
        {1, "Topology", 4107},
        {2, "Adduser", 4108},
        {3, "CheckNet", 4109},
        {4, "Confirm", 4110},
        {5, "Final", 4111},
        {6, "FW", 4112},
        {7, "General", 4113},
        {8, "GoSetup", 4114},
        {9, "Mount", 4115},
        {10, "Passwd", 4116},
        {11, "SetupEth", 4117},
        {12, "SetupPPPoE", 4118},
        {13, "Start", 4119},
        {14, "Volume", 4120},
        {15, "WizType", 4121},
        {16, "Mount Network Drive", 4130},
        {17, "xFerry Job List", 4131},
        {18, "Configuration", 4103},
        {19, "PPPoE", 4104},
        {24, "Init Network", 4126},
        {25, "FW Path", 4127},
        {26, "Confirm", 4128},
        {27, "Install", 4129},
    };
    HPTNotebook* nb = m_frame->m_notebook;
    ASSERT_EQ(nb->GetPageCount(), 24u);
    int index = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.caption);
        EXPECT_EQ(nb->GetPageIndexOfId(row.id), index);
        EXPECT_EQ(nb->GetPageText(index), row.caption);
        EXPECT_EQ(nb->GetPage(index)->GetId(), row.windowId);
        ++index;
    }
    for (int id : {20, 21, 22, 23, -1, 28})
        EXPECT_EQ(nb->GetPageIndexOfId(id), NO_PAGE) << id;
    // The content pages derive from the page base, the older pages and the job page do not.
    EXPECT_TRUE(wxDynamicCast(nb->GetPage(0), HDKPageBase));
    EXPECT_TRUE(wxDynamicCast(nb->GetPage(19), HDKPageBase));
    EXPECT_FALSE(wxDynamicCast(nb->GetPage(17), HDKPageBase));
    EXPECT_FALSE(wxDynamicCast(nb->GetPage(23), HDKPageBase));
}

TEST_F(Frame, EverySwitchReportsItsPageIdAndIdsWithoutPageChangeNothing)
{
    HPTNotebook* nb = m_frame->m_notebook;
    EXPECT_EQ(nb->GetCurrentPageId(), PAGE_MAIN); // the first page after construction
    for (int id = 0; id < PAGE_ID_COUNT; ++id) {
        if (nb->GetPageIndexOfId(id) == NO_PAGE)
            continue;
        m_frame->SelectPage(id);
        EXPECT_EQ(nb->GetCurrentPageId(), id);
        // The discovery button is hidden on the network picture page only.
        EXPECT_EQ(m_frame->m_discoveryButton->IsShown(), id != PAGE_TOPOLOGY) << id;
    }
    m_frame->SelectPage(PAGE_INSTALL);
    for (int id : {20, 22, 23, int(PAGE_NONE), -5}) {
        m_frame->SelectPage(id);
        EXPECT_EQ(nb->GetCurrentPageId(), PAGE_INSTALL) << id;
    }
    // The older install pages' device list is the network picture.
    m_frame->SelectPage(PAGE_DEVICE_LIST);
    EXPECT_EQ(nb->GetCurrentPageId(), PAGE_TOPOLOGY);
    // The discovery button leads to the network picture page.
    hdktest::Click(m_frame->m_discoveryButton);
    EXPECT_EQ(nb->GetCurrentPageId(), PAGE_TOPOLOGY);
    EXPECT_FALSE(m_frame->m_discoveryButton->IsShown());
    m_frame->SelectPage(PAGE_START);
    EXPECT_TRUE(m_frame->m_discoveryButton->IsShown());
}

TEST_F(Frame, KeysMoveTheFocusButNeverThePage)
{
    // The notebook's invisible tab row must not take the focus and switch
    // pages with its arrow keys: pages move only by page id.
    m_frame->SelectPage(PAGE_TOPOLOGY);
    m_frame->m_topologyDlg->FindWindow(ID_TOPOLOGY_REFRESH)->SetFocus();
    hdktest::Pump(100);
    wxUIActionSimulator keys;
    for (int k = 0; k < 6; ++k) {
        keys.Char(WXK_TAB);
        keys.Char(WXK_RIGHT);
        keys.Char(WXK_PAGEDOWN, wxMOD_CONTROL);
        hdktest::Pump(100);
        ASSERT_EQ(m_frame->m_notebook->GetCurrentPageId(), PAGE_TOPOLOGY) << "after Tab " << k + 1;
    }
}

TEST_F(Frame, ShapedFrameShowsNoMaskColourAndHasItsHeader)
{
    EXPECT_EQ(m_frame->GetClientSize(), wxSize(749, 457));
    const wxImage shot = hdktest::Grab(m_frame);
    ASSERT_TRUE(shot.IsOk());
    hdktest::Screenshot(m_frame, "shell_frame");
    int maskPixels = 0;
    for (int y = 0; y < shot.GetHeight(); ++y)
        for (int x = 0; x < shot.GetWidth(); ++x)
            maskPixels +=
                shot.GetRed(x, y) == 6 && shot.GetGreen(x, y) == 255 && shot.GetBlue(x, y) == 0;
    EXPECT_EQ(maskPixels, 0);
    // The header band is dark navy, the page below light.
    EXPECT_LT(shot.GetRed(300, 45) + shot.GetGreen(300, 45) + shot.GetBlue(300, 45), 200);
    EXPECT_GT(shot.GetRed(735, 300) + shot.GetGreen(735, 300) + shot.GetBlue(735, 300), 600);
    // The header buttons sit at their places with their pictures' sizes.
    EXPECT_EQ(m_frame->m_closeButton->GetPosition(), wxPoint(704, 0));
    EXPECT_EQ(m_frame->m_helpButton->GetPosition(), wxPoint(660, 32));
    EXPECT_EQ(m_frame->m_discoveryButton->GetPosition(), wxPoint(557, 32));
    EXPECT_EQ(m_frame->m_notebook->GetPosition(), wxPoint(0, 53));
}

TEST_F(Frame, CloseAndEscMinimiseInsteadOfHidingWithoutATray)
{
    ASSERT_FALSE(wxTaskBarIcon::IsAvailable()); // plain Xvfb has no tray
    hdktest::Click(m_frame->m_closeButton);
    EXPECT_EQ(m_frame->hides, 1);
    EXPECT_TRUE(m_frame->IsShown());

    // Esc typed in any window of the frame reaches the application's handler.
    hdktest::PressKey(m_frame->m_mainDlg, WXK_ESCAPE);
    EXPECT_EQ(m_frame->hides, 2);
    EXPECT_TRUE(m_frame->IsShown());
    // Other keys pass by.
    hdktest::PressKey(m_frame->m_mainDlg, 'A');
    EXPECT_EQ(m_frame->hides, 2);
}

TEST_F(Frame, CloseHidesTheFrameOnlyWhileOurIconIsInATray)
{
    // A tray host on the test display: with our icon in it, close and Esc hide the
    // frame; without our icon nothing could show a hidden frame again, so it is
    // minimised instead.
    if (!wxFileExists("/usr/bin/trayer"))
        GTEST_SKIP() << "trayer is not installed";
    const char* argv[] = {"/usr/bin/trayer", "--expand", "false", nullptr};
    const long pid = wxExecute(const_cast<char**>(argv), wxEXEC_ASYNC);
    ASSERT_GT(pid, 0);
    const bool tray = hdktest::WaitFor([] { return wxTaskBarIcon::IsAvailable(); }, 5000);
    if (tray) {
        ASSERT_NE(m_frame->m_taskBarIcon, nullptr);
        EXPECT_TRUE(m_frame->m_taskBarIcon->IsIconInstalled());
        hdktest::Click(m_frame->m_closeButton);
        EXPECT_FALSE(m_frame->IsShown());
        m_frame->Show();
        hdktest::PressKey(m_frame->m_mainDlg, WXK_ESCAPE);
        EXPECT_FALSE(m_frame->IsShown());
        m_frame->Show();

        m_frame->m_taskBarIcon->RemoveIcon();
        hdktest::Click(m_frame->m_closeButton);
        EXPECT_EQ(m_frame->hides, 3);
        EXPECT_TRUE(m_frame->IsShown());
    }
    wxKill(pid, wxSIGTERM);
    hdktest::WaitFor([] { return !wxTaskBarIcon::IsAvailable(); }, 3000);
    ASSERT_TRUE(tray) << "trayer started no tray";
}

TEST_F(Frame, EscInAPopUpEndsThePopUpOnly)
{
    HDKPopWinWarning popup(m_frame, "The device does not answer.");
    hdktest::OnNextModal([](wxDialog* shown) {
        // The focus is on the OK button; Esc typed there.
        wxWindow* ok = shown->FindWindow(ID_WARNING_OK);
        hdktest::PressKey(ok ? ok : shown, WXK_ESCAPE);
    });
    EXPECT_EQ(popup.ShowModal(), 0);
    EXPECT_EQ(m_frame->hides, 0);
    EXPECT_TRUE(m_frame->IsShown());
}

TEST_F(Frame, LostCaptureEndsTheDragAndNoSecondCaptureIsTaken)
{
    const wxPoint start = m_frame->GetPosition();
    wxMouseEvent down(wxEVT_LEFT_DOWN);
    down.SetPosition(wxPoint(200, 20));
    down.m_leftDown = true;
    m_frame->GetEventHandler()->ProcessEvent(down);
    ASSERT_TRUE(m_frame->HasCapture());

    wxMouseCaptureLostEvent lost(m_frame->GetId());
    m_frame->GetEventHandler()->ProcessEvent(lost);
    // A motion after the loss moves nothing.
    wxMouseEvent motion(wxEVT_MOTION);
    motion.SetPosition(wxPoint(260, 60));
    motion.m_leftDown = true;
    m_frame->GetEventHandler()->ProcessEvent(motion);
    EXPECT_EQ(m_frame->GetPosition(), start);

    // A new press while the capture is still held takes no second capture
    // (the harness fails the test on the toolkit's assertion).
    m_frame->GetEventHandler()->ProcessEvent(down);
    m_frame->GetEventHandler()->ProcessEvent(motion);
    EXPECT_EQ(m_frame->GetPosition(), start + wxPoint(60, 40));
    wxMouseEvent up(wxEVT_LEFT_UP);
    m_frame->GetEventHandler()->ProcessEvent(up);
    EXPECT_FALSE(m_frame->HasCapture());
}

TEST_F(Frame, HeaderTitleFillsTheOlderPagesBand)
{
    m_frame->SelectPage(PAGE_INSTALL);
    const wxImage bare = hdktest::Grab(m_frame);
    m_frame->SetHeaderTitle("Install Firmware");
    const wxImage shot = hdktest::Grab(m_frame);
    shot.SaveFile(hdktest::ArtifactDir() + "/shell_older_page_title.png", wxBITMAP_TYPE_PNG);
    // Left of the text, inside the band: the band's dark colour, drawn by the frame's paint;
    // the title's letters change the band.
    EXPECT_LT(shot.GetRed(42, 40) + shot.GetGreen(42, 40) + shot.GetBlue(42, 40), 300);
    EXPECT_FALSE(hdktest::SamePixels(bare, shot, wxRect(45, 20, 200, 25)));
}

// An older install page's title replaces the frame's caption: nothing of the caption above
// or beside the title, and the band is the header's own picture wherever the title is not.
// Leaving the chain brings the caption back whole.
TEST_F(Frame, OlderPageTitleReplacesTheCaptionOnTheHeadersColours)
{
    const wxImage header = LoadPicture("resource/main_bg.png").ConvertToImage();
    ASSERT_TRUE(header.IsOk());
    auto differing = [&](const wxImage& shot, const wxRect& area) {
        return hdktest::DifferingPixels(shot, header, area);
    };
    // Above the title's letters, and right of them up to the discovery button.
    const wxRect aboveTitle(40, 0, 590, 20), besideTitle(330, 15, 220, 36);

    m_frame->SelectPage(PAGE_INSTALL);
    m_frame->SetHeaderTitle("Installing");
    const wxImage titled = hdktest::Grab(m_frame);
    hdktest::Screenshot(m_frame, "shell_older_title_header");
    EXPECT_EQ(differing(titled, aboveTitle), 0);
    EXPECT_EQ(differing(titled, besideTitle), 0);
    // The title itself is there, in its light colour.
    int light = 0;
    for (int x = 45; x < 150; ++x)
        light += titled.GetRed(x, 32) > 200 && titled.GetBlue(x, 32) > 200;
    EXPECT_GT(light, 0);

    m_frame->SelectPage(PAGE_MAIN);
    const wxImage captioned = hdktest::Grab(m_frame);
    EXPECT_GT(differing(captioned, wxRect(40, 13, 200, 3)), 0) << "the caption's top rows";
}
