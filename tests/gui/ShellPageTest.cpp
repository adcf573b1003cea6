// The page base, the information and warning pop-ups and the older pages' message box.
#include <gtest/gtest.h>

#include <wx/bmpbuttn.h>
#include <wx/frame.h>
#include <wx/panel.h>

#include "GuiTest.h"
#include "HDKPageBase.h"
#include "HDKPopWinInfo.h"
#include "HDKPopWinWarning.h"
#include "HPTMessageDlg.h"
#include "TextWrap.h"

namespace {

using hdktest::SamePixels;

// A page base in a frame laid out as the main frame lays out its notebook.
class Page : public testing::Test
{
protected:
    // The borderless frame has the main frame's 749 by 457 size. The page is placed at PAGE_TOP,
    // 404 high, so positions measured here match those in the main frame.
    void SetUp() override
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, "page", wxPoint(20, 20), wxSize(749, 457),
                              wxBORDER_NONE);
        // A frame sizes a lone child to its whole client area: hold the page in a panel.
        auto* body = new wxPanel(m_frame);
        // 4106 is the window id the Main page carries in the frame's page table.
        m_page = new HDKPageBase(body, 4106);
        m_page->SetSize(0, PAGE_TOP, 749, 404);
        m_frame->Show();
        // Pumping events lets the frame be mapped and painted before any pixels are grabbed.
        hdktest::Pump(200);
    }
    void TearDown() override
    {
        m_frame->Destroy();
        hdktest::Pump(50);
    }
    wxFrame* m_frame = nullptr;
    HDKPageBase* m_page = nullptr;
};

wxImage Pixels(const wxBitmap& bitmap)
{
    return bitmap.ConvertToImage();
}

} // namespace

// All four buttons sit on row y 363, 71 pixels apart from x 452 (452, 523, 594, 665). Skip keeps
// its place but is hidden on a new page.
TEST_F(Page, NewPageShowsBackNextExitOnOneLineAndNoSkip)
{
    struct Row
    {
        int id;
        int x;
        bool shown;
    } rows[] = {
        {ID_PAGE_SKIP, 452, false},
        {ID_PAGE_BACK, 523, true},
        {ID_PAGE_NEXT, 594, true},
        {ID_PAGE_EXIT, 665, true},
    };
    for (const Row& row : rows) {
        auto* button = wxDynamicCast(m_page->FindWindow(row.id), wxBitmapButton);
        ASSERT_TRUE(button) << row.id;
        EXPECT_EQ(button->GetPosition(), wxPoint(row.x, 363)) << row.id;
        EXPECT_EQ(button->IsShown(), row.shown) << row.id;
        // Each button is exactly its picture's size, so it adds no space around the bitmap.
        EXPECT_EQ(button->GetSize(), button->GetBitmapLabel().GetSize()) << row.id;
    }
    EXPECT_EQ(m_page->GetBackground().GetSize(), wxSize(749, 404));
}

TEST_F(Page, UnhandledNextTravelsOnWithoutEffect)
{
    int seen = 0;
    // The counter is bound on the frame, two levels above the page with the panel between them. A
    // button event only climbs that far if no window on the way consumes it.
    m_frame->Bind(
        wxEVT_BUTTON, [&](wxCommandEvent&) { ++seen; }, ID_PAGE_NEXT);
    hdktest::Click(m_page->FindWindow(ID_PAGE_NEXT));
    EXPECT_EQ(seen, 1); // skipped by the base, so it reached the parent
}

TEST_F(Page, DrawingKeepsTheBackgroundAndAnEmptyTextRestoresIt)
{
    // This snapshot is taken before any drawing. The three Draw calls must leave the stored
    // background bitmap unchanged, so the text never lands in it.
    const wxImage before = Pixels(m_page->GetBackground());
    m_page->DrawTitle("Initialization Wizard");
    m_page->DrawSubtitle("Welcome");
    m_page->DrawDescription("If the NAS is still using the default password, you can find it in "
                            "the Quick Start Guide.");
    EXPECT_TRUE(SamePixels(before, Pixels(m_page->GetBackground()), wxRect(0, 0, 749, 404)));
    EXPECT_EQ(m_page->GetTitle(), "Initialization Wizard");
    EXPECT_EQ(m_page->GetSubtitle(), "Welcome");
    hdktest::Screenshot(m_page, "shell_page_texts");

    // An empty description repaints its rectangle with the background: the
    // page shows exactly the background there.
    m_page->DrawDescription("");
    const wxImage shot = hdktest::Grab(m_page);
    // The rectangle is given in frame coordinates and moved up by PAGE_TOP into page coordinates:
    // 647 by 60 starting at x 28.
    const wxRect description(28, 116 - PAGE_TOP, 647, 60);
    EXPECT_TRUE(SamePixels(before, shot, description));
    // The title still shows (its band differs from the bare background).
    EXPECT_FALSE(SamePixels(before, shot, wxRect(28, 70 - PAGE_TOP, 570, 24)));
}

TEST(TextWrap, WordsLongerThanALineAreBrokenNotDropped)
{
    // The width counts characters. For example, "alpha beta" is 10 characters; adding " gamma"
    // would make 16, over 11, so "gamma" starts a new line. In the 33-character case, the first
    // piece holds 31 characters and the last 2 follow. A first word of exactly 8 is cut after 7,
    // and its last letter joins the next word as "h ij". An empty text gives no lines.
    struct Case
    {
        const char* text;
        unsigned width;
        std::vector<const char*> lines;
    } cases[] = {
        {"alpha beta gamma", 11, {"alpha beta", "gamma"}},
        // 33 characters without a blank at 32: two pieces instead of nothing.
        {"abcdefghijklmnopqrstuvwxyz0123456", 32, {"abcdefghijklmnopqrstuvwxyz01234", "56"}},
        // A first word exactly the width long.
        {"abcdefgh ij", 8, {"abcdefg", "h ij"}},
        // A later word exactly the width long fills its line whole.
        {"ab abcdefgh", 8, {"ab", "abcdefgh"}},
        {"ab abcdefghi", 8, {"ab", "abcdefgh", "i"}},
        {"twenty-characters-aa twenty-characters-bb",
         32,
         {"twenty-characters-aa", "twenty-characters-bb"}},
        {"", 32, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::vector<wxString> lines = WrapForDrawing(c.text, c.width);
        // The line count is compared first, so a missing or extra line fails before the lines are
        // indexed.
        ASSERT_EQ(lines.size(), c.lines.size());
        for (size_t k = 0; k < lines.size(); ++k)
            EXPECT_EQ(lines[k], c.lines[k]);
    }
    // Text without blanks (Japanese) keeps every character, in order.
    const wxString japanese = wxString::FromUTF8(
        "\xe3\x83\x87\xe3\x83\x90\xe3\x82\xa4\xe3\x82\xb9\xe3\x81\x8c\xe5\xbf\x9c\xe7\xad\x94"
        "\xe3\x81\x97\xe3\x81\xbe\xe3\x81\x9b\xe3\x82\x93\xe3\x80\x82");
    // Three copies make the text several times longer than the width of 10, which forces several
    // breaks. Joining the lines must give back the same text, with no character lost or doubled at
    // a break.
    const wxString repeated = japanese + japanese + japanese;
    wxString joined;
    for (const wxString& line : WrapForDrawing(repeated, 10)) {
        EXPECT_LE(line.length(), 10u);
        joined += line;
    }
    EXPECT_EQ(joined, repeated);
}

TEST(PopUps, OkAndEscBothEndWithZero)
{
    auto* parent = new wxFrame(nullptr, wxID_ANY, "parent", wxPoint(100, 100), wxSize(749, 457));
    parent->Show();
    struct Case
    {
        const char* name;
        bool esc;
    } cases[] = {{"OK", false}, {"Esc", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The pop-up is built with an empty message and given its text afterwards through
        // SetMessage.
        HDKPopWinInfo info(parent, "");
        info.SetMessage("The drive is mapped.");
        hdktest::OnNextModal([&](wxDialog* shown) {
            wxWindow* ok = shown->FindWindow(ID_INFO_OK);
            ASSERT_TRUE(ok);
            if (c.esc)
                hdktest::PressKey(shown, WXK_ESCAPE);
            else
                hdktest::Click(ok);
        });
        // Esc and the OK button both end the info pop-up with 0, so a caller cannot tell them
        // apart by the result.
        EXPECT_EQ(info.ShowModal(), 0);
    }
    parent->Destroy();
}

TEST(PopUps, ShapeSizeButtonAndMessageLines)
{
    auto* parent = new wxFrame(nullptr, wxID_ANY, "parent", wxPoint(100, 100), wxSize(749, 457));
    parent->Show();
    // Kind 0 is the info pop-up and kind 1 the warning. Both are held through HDKPopWinMessage and
    // checked the same way.
    for (int kind = 0; kind < 2; ++kind) {
        std::unique_ptr<HDKPopWinMessage> popup;
        wxColour mask;
        if (kind == 0) {
            popup = std::make_unique<HDKPopWinInfo>(parent,
                                                    "twenty-characters-aa twenty-characters-bb");
            // Each kind has its own mask colour. Any grabbed pixel of exactly that colour would
            // show the mask was not applied to the shape.
            mask = wxColour(222, 0, 255);
        } else {
            popup = std::make_unique<HDKPopWinWarning>(parent,
                                                       "twenty-characters-aa twenty-characters-bb");
            mask = wxColour(2, 255, 234);
        }
        SCOPED_TRACE(kind);
        // The message is two 20-character words joined by a blank, so it is expected to wrap into
        // two lines.
        EXPECT_EQ(popup->GetMessageLines().size(), 2u);
        wxWindow* ok = popup->FindWindow(kind == 0 ? int(ID_INFO_OK) : int(ID_WARNING_OK));
        ASSERT_TRUE(ok);
        EXPECT_EQ(ok->GetPosition(), wxPoint(246, 141));
        // The pop-up is shown without a modal loop so its pixels can be grabbed. It is hidden
        // before the next kind, and the unique_ptr deletes it at the end of each pass.
        popup->Show();
        hdktest::Pump(200);
        const wxImage shot = hdktest::Grab(popup.get());
        hdktest::Screenshot(popup.get(), kind == 0 ? "shell_popup_info" : "shell_popup_warning");
        int maskPixels = 0;
        for (int y = 0; y < shot.GetHeight(); ++y)
            for (int x = 0; x < shot.GetWidth(); ++x)
                maskPixels +=
                    wxColour(shot.GetRed(x, y), shot.GetGreen(x, y), shot.GetBlue(x, y)) == mask;
        EXPECT_EQ(maskPixels, 0);
        popup->Hide();
    }
    parent->Destroy();
}

TEST(MessageBox, LineFeedSplitsTheMessageInTwo)
{
    // SplitMessage cuts at the first line feed only, so "a\nb\nc" gives "a" and "b\nc". Without a
    // line feed, the whole text is the first part and the second is empty. A lone "\n" gives two
    // empty parts.
    struct Case
    {
        const char* message;
        const char* first;
        const char* second;
    } cases[] = {
        {"Upload failed.\nCheck the cable.", "Upload failed.", "Check the cable."},
        {"One line that is rather long and is not wrapped at all",
         "One line that is rather long and is not wrapped at all", ""},
        {"a\nb\nc", "a", "b\nc"},
        {"\n", "", ""},
    };
    for (const Case& c : cases) {
        wxString first, second;
        HPTMessageDlg::SplitMessage(c.message, first, second);
        EXPECT_EQ(first, c.first);
        EXPECT_EQ(second, c.second);
    }
    HPTMessageDlg box;
    box.SetMessage("The firmware file cannot be read.\nChoose another file.");
    EXPECT_EQ(box.m_okButton->GetPosition(), wxPoint(130, 150));
    // OK uses the standard wxID_OK, so this box ends ShowModal with wxID_OK, not 0 as the pop-ups
    // do.
    EXPECT_EQ(box.m_okButton->GetId(), wxID_OK);
    hdktest::OnNextModal([](wxDialog* shown) {
        hdktest::Screenshot(shown, "shell_message_box");
        hdktest::Click(shown->FindWindow(wxID_OK));
    });
    EXPECT_EQ(box.ShowModal(), wxID_OK);
}
