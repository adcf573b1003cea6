// The window-test harness itself: screenshots see real pixels, modal dialogs
// can be answered, timers and buttons can be driven, and asserts fail tests.
#include <gtest/gtest.h>
#include <gtest/gtest-spi.h>

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/panel.h>

#include "GuiTest.h"

TEST(Harness, ScreenshotSeesThePaintedColour)
{
    // The frame has no border, so the panel should fill it and the pixel grabbed at (10, 10)
    // should come from the panel's own background.
    auto* frame =
        new wxFrame(nullptr, wxID_ANY, "harness", wxPoint(40, 40), wxSize(200, 120), wxBORDER_NONE);
    auto* panel = new wxPanel(frame);
    panel->SetBackgroundColour(wxColour(6, 255, 0));
    frame->Show();
    // The frame gets time to be shown and painted before the grab, so the screenshot reads painted
    // pixels.
    hdktest::Pump(300);

    const wxImage shot = hdktest::Grab(panel);
    ASSERT_TRUE(shot.IsOk());
    EXPECT_EQ(shot.GetRed(10, 10), 6);
    EXPECT_EQ(shot.GetGreen(10, 10), 255);
    EXPECT_EQ(shot.GetBlue(10, 10), 0);
    EXPECT_FALSE(hdktest::Screenshot(frame, "harness").empty());
    frame->Destroy();
}

TEST(Harness, ModalDialogIsAnsweredAndButtonsAndTimersAreDriven)
{
    wxDialog dialog(nullptr, wxID_ANY, "modal");
    // The answer is registered before ShowModal, which blocks; ending the dialog with OK makes
    // ShowModal return wxID_OK.
    hdktest::OnNextModal([](wxDialog* shown) { shown->EndModal(wxID_OK); });
    EXPECT_EQ(dialog.ShowModal(), wxID_OK);

    auto* frame = new wxFrame(nullptr, wxID_ANY, "buttons");
    auto* button = new wxButton(frame, 4242, "press");
    int clicks = 0, ticks = 0;
    frame->Bind(
        wxEVT_BUTTON, [&](wxCommandEvent& e) { clicks += e.GetId() == 4242; }, 4242);
    wxTimer timer(frame, 7);
    frame->Bind(
        wxEVT_TIMER, [&](wxTimerEvent&) { ++ticks; }, 7);
    hdktest::Click(button);
    // The timer is never started, so two Ticks giving two counted events shows that each Tick
    // delivers exactly one timer event.
    hdktest::Tick(timer);
    hdktest::Tick(timer);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(ticks, 2);
    frame->Destroy();
}

TEST(Harness, AssertFailsTheTestInsteadOfOpeningABox)
{
    // This passes only if wxFAIL_MSG becomes a nonfatal gtest failure whose message contains
    // "deliberate".
    EXPECT_NONFATAL_FAILURE(wxFAIL_MSG("deliberate"), "deliberate");
}
