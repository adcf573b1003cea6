// What the kit's controls look like and how they take the keyboard: bars filled across
// their box, the login pop-up's first field, one-button pop-ups answering Enter and
// Space, the question's OK and Cancel, and the focus ring of picture buttons.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/bmpbuttn.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <vector>

#include "GuiTest.h"
#include "HDKGauge.h"
#include "HDKPopWinInfo.h"
#include "HDKPopWinLogin.h"
#include "HDKPopWinQuestion.h"
#include "HDKPopWinWarning.h"
#include "HPTMessageDlg.h"
#include "Palette.h"
#include "Pictures.h"

using namespace hdktest;

namespace {

class KitLook : public testing::Test
{
protected:
    void SetUp() override
    {
        m_frame =
            new wxFrame(nullptr, wxID_ANY, "kit", wxPoint(20, 20), wxSize(749, 457), wxBORDER_NONE);
        m_body = new wxPanel(m_frame);
        m_frame->Show();
        Pump(100);
    }
    void TearDown() override
    {
        m_frame->Destroy();
        Pump(50);
    }

    static bool Near(const wxImage& image, int x, int y, const wxColour& colour)
    {
        return std::abs(image.GetRed(x, y) - colour.Red()) < 24 &&
               std::abs(image.GetGreen(x, y) - colour.Green()) < 24 &&
               std::abs(image.GetBlue(x, y) - colour.Blue()) < 24;
    }

    wxFrame* m_frame = nullptr;
    wxPanel* m_body = nullptr;
};

// The bar fills its whole height over the part done and nothing of the rest; a
// disabled full bar (a finished job) keeps its fill. Values outside the range are
// taken to its ends instead of asserting.
TEST_F(KitLook, GaugesFillTheirBoxOverThePartDone)
{
    struct Case
    {
        wxSize size;
        int value;
        bool enabled;
        int shown; // the value the bar keeps
    } cases[] = {
        {{176, 14}, 50, true, 50},    // the device page's capacity
        {{417, 15}, 100, false, 100}, // a done job's row
        {{417, 15}, 250, true, 100},
        {{443, 35}, -7, true, 0}, // the apply page's bar
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(wxString::Format("%dx%d at %d", c.size.x, c.size.y, c.value).ToStdString());
        auto* gauge = new HDKGauge(m_body, wxID_ANY, 100, wxPoint(30, 30), c.size);
        gauge->SetValue(c.value);
        gauge->Enable(c.enabled);
        EXPECT_EQ(gauge->GetValue(), c.shown);
        const wxImage shot = Grab(gauge);
        ASSERT_TRUE(shot.IsOk());
        ASSERT_EQ(shot.GetSize(), c.size);
        const int filled = c.size.x * c.shown / 100;
        for (int y = 1; y < c.size.y - 1; ++y) {
            for (int x : {2, filled / 2, filled - 3, filled + 3, c.size.x - 3}) {
                if (x < 2 || x > c.size.x - 3)
                    continue;
                const bool done = x < filled;
                EXPECT_EQ(Near(shot, x, y, Palette::GAUGE_TRACK), !done) << "x " << x << " y " << y;
            }
        }
        Screenshot(gauge, wxString::Format("kit_gauge_%dx%d_%d%s", c.size.x, c.size.y, c.shown,
                                           c.enabled ? "" : "_disabled"));
        gauge->Destroy();
    }
}

// A login pop-up takes the keyboard at once, in the first field that takes typing: typed
// keys land there without a click.
TEST_F(KitLook, LoginOpensWithTheKeyboardInItsFirstField)
{
    const struct
    {
        int flags;
        bool userField;
    } cases[] = {
        {LOGIN_SHOW_USER | LOGIN_SHOW_PASSWORD, true},
        {LOGIN_SHOW_USER | LOGIN_LOCK_USER | LOGIN_SHOW_PASSWORD, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        wxString user = "admin", password;
        bool remember = false, guest = false;
        HDKPopWinLogin login(m_frame, "Login", c.flags, &user, &password, &remember, &guest);
        wxWindow* expected = c.userField ? login.GetUserField() : login.GetPasswordField();
        wxWindow* focused = nullptr;
        wxString typed;
        OnNextModal([&](wxDialog* dialog) {
            WaitFor([&] { return wxWindow::FindFocus() == expected; }, 3000);
            focused = wxWindow::FindFocus();
            wxUIActionSimulator keys;
            keys.Text("k7");
            WaitFor([&] { return static_cast<wxTextCtrl*>(expected)->GetValue().EndsWith("k7"); },
                    3000);
            typed = static_cast<wxTextCtrl*>(expected)->GetValue();
            Screenshot(dialog,
                       c.userField ? "kit_login_user_focused" : "kit_login_password_focused");
            dialog->EndModal(1);
        });
        login.ShowModal();
        EXPECT_EQ(focused, expected);
        EXPECT_TRUE(typed.EndsWith("k7")) << typed;
    }
}

// One-button pop-ups answer Enter and Space (typed on the keyboard, no click) as OK; once
// the keyboard is used, their button shows its focus ring.
TEST_F(KitLook, OneButtonPopupsAnswerEnterAndSpace)
{
    for (int key : {WXK_RETURN, WXK_SPACE}) {
        SCOPED_TRACE(key);
        HDKPopWinWarning warning(m_frame, "The disk is full.");
        HDKPopWinInfo info(m_frame, "Done.");
        HPTMessageDlg box;
        box.SetMessage("Wrong password");
        struct
        {
            wxDialog* dialog;
            int answer;
            const char* name;
        } popups[] = {{&warning, 0, "warning"}, {&info, 0, "info"}, {&box, wxID_OK, "message_box"}};
        for (const auto& p : popups) {
            bool focusRing = false;
            OnNextModal([&](wxDialog* dialog) {
                WaitFor([&] { return dialog->IsActive(); }, 3000);
                Pump(100);
                // Tab keeps the keyboard on the one button, which now shows its ring.
                wxUIActionSimulator().Char(WXK_TAB);
                Pump(100);
                auto* ok = dynamic_cast<wxBitmapButton*>(wxWindow::FindFocus());
                focusRing = ok && ok->GetBitmapFocus().IsOk() &&
                            !ok->GetBitmapFocus().IsSameAs(ok->GetBitmapLabel());
                if (key == WXK_RETURN)
                    Screenshot(dialog, wxString("kit_popup_") + p.name);
                wxUIActionSimulator().Char(key);
                // A pop-up left open is ended here so the test goes on (and fails).
                wxTheApp->CallAfter([dialog] {
                    WaitFor([dialog] { return !dialog->IsModal(); }, 2000);
                    if (dialog->IsModal())
                        dialog->EndModal(-5);
                });
            });
            EXPECT_EQ(p.dialog->ShowModal(), p.answer) << p.name;
            EXPECT_TRUE(focusRing);
        }
    }
}

// The question pop-up answers Cancel with Enter or Space on Cancel (where it starts), OK with
// Enter once Tab took the keyboard there, and Cancel with Esc.
TEST_F(KitLook, TheQuestionAnswersOKOrCancel)
{
    const struct
    {
        std::vector<int> keys;
        int answer;
    } cases[] = {
        {{WXK_RETURN}, 1},
        {{WXK_SPACE}, 1},
        {{WXK_TAB, WXK_RETURN}, 0},
        {{WXK_ESCAPE}, 1},
        {{WXK_TAB, WXK_TAB, WXK_SPACE}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.keys.size() << " keys, answer " << c.answer);
        HDKPopWinQuestion question(m_frame, "Send the settings?");
        OnNextModal([&](wxDialog* dialog) {
            WaitFor([&] { return dialog->IsActive(); }, 3000);
            Pump(100);
            for (int key : c.keys) {
                if (key != WXK_TAB && c.keys.size() == 2)
                    Screenshot(dialog, "kit_popup_question");
                wxUIActionSimulator().Char(key);
                Pump(100);
            }
            // A pop-up left open is ended here so the test goes on (and fails).
            wxTheApp->CallAfter([dialog] {
                WaitFor([dialog] { return !dialog->IsModal(); }, 2000);
                if (dialog->IsModal())
                    dialog->EndModal(-5);
            });
        });
        EXPECT_EQ(question.ShowModal(), c.answer);
    }
}

// Each picture file is decoded once and shared; drawing on a picture (a page title, a
// pop-up's mask) changes that page's copy, never the picture the next page is given.
// A new picture button draws no focus ring before the keyboard is used.
TEST_F(KitLook, PicturesAreDecodedOnceAndDrawnOnCopies)
{
    const wxBitmap first = LoadPicture("resource/bg.png");
    ASSERT_TRUE(first.IsOk());
    const wxImage before = first.ConvertToImage();
    wxBitmap drawn = LoadPicture("resource/bg.png");
    EXPECT_TRUE(drawn.IsSameAs(first));
    {
        wxMemoryDC memory(drawn);
        memory.SetBrush(*wxRED_BRUSH);
        memory.SetPen(*wxRED_PEN);
        memory.DrawRectangle(0, 0, 40, 40);
    }
    wxBitmap masked = LoadPicture("resource/bg.png");
    masked.SetMask(new wxMask(masked, *wxBLACK));
    const wxBitmap again = LoadPicture("resource/bg.png");
    EXPECT_TRUE(again.IsSameAs(first));
    EXPECT_EQ(again.GetMask(), nullptr);
    const wxImage after = again.ConvertToImage();
    EXPECT_EQ(after.GetRed(5, 5), before.GetRed(5, 5));
    EXPECT_EQ(after.GetGreen(5, 5), before.GetGreen(5, 5));
    EXPECT_EQ(drawn.ConvertToImage().GetRed(5, 5), 255);

    auto* button = CreatePictureButton(m_body, wxID_ANY, wxPoint(10, 10), "resource/btn_ok.png",
                                       "resource/btn_ok_on.png");
    EXPECT_TRUE(button->GetBitmapLabel().IsSameAs(LoadPicture("resource/btn_ok.png")));
    EXPECT_TRUE(button->GetBitmapFocus().IsSameAs(button->GetBitmapLabel()));
    button->Destroy();
}

// A picture button with the keyboard shows a ring inside its visible edge; the ring
// follows rounded corners and leaves the transparent part alone.
TEST_F(KitLook, FocusPictureRingsTheVisiblePart)
{
    wxImage picture(20, 12);
    picture.SetRGB(wxRect(0, 0, 20, 12), 38, 110, 200);
    picture.InitAlpha();
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 20; ++x)
            picture.SetAlpha(x, y, x < 4 && y < 4 && x + y < 3 ? 0 : 255);
    const wxImage ring = FocusPicture(wxBitmap(picture)).ConvertToImage();
    ASSERT_TRUE(ring.HasAlpha());
    const auto changed = [&](int x, int y) {
        return ring.GetRed(x, y) != 38 || ring.GetGreen(x, y) != 110 || ring.GetBlue(x, y) != 200;
    };
    EXPECT_EQ(ring.GetAlpha(0, 0), 0); // the cut corner stays see-through
    EXPECT_TRUE(changed(10, 2));       // two inside the top edge
    EXPECT_TRUE(changed(17, 6));       // two inside the right edge
    EXPECT_FALSE(changed(10, 0));      // the two pixels at the edge keep the button's colour
    EXPECT_FALSE(changed(10, 1));
    EXPECT_FALSE(changed(10, 6)); // and so does the middle
}

} // namespace
