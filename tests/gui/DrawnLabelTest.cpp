// Label-less radios and check boxes against the label text their window draws: the
// indicator never covers a letter, sits on the text line, and a click on the words acts.
#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/dcmemory.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <functional>

#include "AppFixture.h"
#include "HDKConfigDlg.h"
#include "HDKConfigWiz_SetupEth.h"
#include "HDKConfigWiz_WizType.h"
#include "HDKPPPoEDlg.h"
#include "HDKPopWinLogin.h"
#include "PageFont.h"
#include "Palette.h"
#include "Pictures.h"

using namespace hdktest;

namespace {

// Fixture for pages that draw a label's words themselves beside a control that has no label of its
// own; each check pairs a screenshot of the window with a rebuilt image of the words.
class DrawnLabels : public AppFixture
{
protected:
    // One control and the words its window draws for it, placed with their top-left corner at a
    // given point.
    struct Label
    {
        wxWindow* control;
        wxString text;
        wxPoint at; // in the window's coordinates
    };

    // Checks each label in a shot of window, drawn on background in font.
    void CheckLabels(wxWindow* window, const wxBitmap& background, const wxFont& font,
                     const std::vector<Label>& labels, const wxString& shotName)
    {
        // The shot is compared against a copy of the background that has only the words drawn on
        // it.
        const wxImage shot = Grab(window);
        ASSERT_TRUE(shot.IsOk());
        Screenshot(window, shotName);
        for (const Label& label : labels) {
            SCOPED_TRACE(label.text.ToStdString());
            ASSERT_NE(label.control, nullptr);
            int width = 0, height = 0;
            // The text is measured in the font that was passed in, not the window's own font, so
            // the box matches the words drawn at label.at.
            window->GetTextExtent(label.text, &width, &height, nullptr, nullptr, &font);
            const wxRect text(label.at, wxSize(width, height));
            const wxRect indicator = label.control->GetRect();
            // GetRect is relative to the control's parent, so this overlap test assumes that
            // parent is the window itself.
            EXPECT_FALSE(indicator.Intersects(text)) << "indicator " << indicator.x << ","
                                                     << indicator.width << " text at " << text.x;

            // The words as the window alone would draw them: nothing of the control on them.
            wxBitmap expected = background.GetSubBitmap(wxRect(background.GetSize()));
            {
                // The DC sits in its own block so its drawing is finished in the bitmap before
                // ConvertToImage reads it.
                wxMemoryDC memory(expected);
                memory.SetFont(font);
                memory.SetTextForeground(*wxBLACK);
                memory.DrawText(label.text, label.at);
            }
            const wxImage words = expected.ConvertToImage();
            // Zero differing pixels inside the text box means the window drew the words in black
            // at exactly this point and no part of the control lies over them.
            EXPECT_EQ(hdktest::DifferingPixels(words, shot, text), 0);

            // The indicator's ink is centred on the text line's ink.
            auto inkRows = [&](const wxRect& box, const wxImage& image, const wxImage& plain) {
                // Returns the first and last rows in box where image differs from the plain
                // background in red or blue, or -1 for both if nothing differs.
                int top = -1, bottom = -1;
                for (int y = box.y; y < box.GetBottom(); ++y)
                    for (int x = box.x; x < box.GetRight(); ++x)
                        if (image.GetRed(x, y) != plain.GetRed(x, y) ||
                            image.GetBlue(x, y) != plain.GetBlue(x, y)) {
                            top = top < 0 ? y : top;
                            bottom = y;
                        }
                return std::make_pair(top, bottom);
            };
            const wxImage plain = background.ConvertToImage();
            const auto ink = inkRows(indicator, shot, plain);
            const auto letters = inkRows(text, words, plain);
            ASSERT_GE(ink.first, 0);
            // Sums of top and bottom are twice each centre, so a tolerance of 5 allows about 2.5
            // pixels; e.g. ink rows 95-105 (sum 200) against letters 93-104 (sum 197) differ by 3
            // and pass.
            EXPECT_LE(std::abs((ink.first + ink.second) - (letters.first + letters.second)), 5)
                << "indicator rows " << ink.first << "-" << ink.second << ", text rows "
                << letters.first << "-" << letters.second;

            // A click on the middle of the words acts on the control.
            auto* radio = dynamic_cast<wxRadioButton*>(label.control);
            auto* box = dynamic_cast<wxCheckBox*>(label.control);
            // Clearing the radio first lets the click show up as it becoming set; a check box is
            // judged by whether the click flipped its value.
            if (radio)
                radio->SetValue(false);
            const bool before = box ? box->GetValue() : false;
            wxUIActionSimulator mouse;
            mouse.MouseMove(window->ClientToScreen(wxPoint(text.x + text.width / 2,
                                                           text.y + text.height / 2)));
            mouse.MouseClick();
            // The wait's result is ignored because the expectation below checks the same condition
            // again.
            WaitFor([&] { return radio ? radio->GetValue() : box->GetValue() != before; }, 2000);
            EXPECT_TRUE(radio ? radio->GetValue() : box->GetValue() != before);
        }
    }

    // Pairs the k-th id with the k-th y, all at the same x, so ys must hold at least as many
    // entries as ids.
    std::vector<Label> Row(wxWindow* page, std::initializer_list<std::pair<int, wxString>> ids,
                           const std::vector<int>& ys, int x)
    {
        std::vector<Label> labels;
        size_t k = 0;
        for (const auto& id : ids)
            labels.push_back({page->FindWindow(id.first), id.second, wxPoint(x, ys[k++])});
        return labels;
    }
};

TEST_F(DrawnLabels, PagesDrawTheWordsBesideTheirIndicators)
{
    Start("");
    // Every page label here is drawn in this font; the login pop-up uses the pop-up font instead.
    const wxFont font = PageFont(10);
    {
        auto* page = ShowPage<HDKPageBase>(PAGE_WIZTYPE);
        CheckLabels(page, page->GetBackground(), font,
                    {{page->FindWindow(ID_WIZTYPE_DEFAULT), "Default Configuration", {46, 90}},
                     {page->FindWindow(ID_WIZTYPE_MANUAL), "Manual Configuration", {46, 259}}},
                    "labels_wiztype");
    }
    // Indexed as DHCP, manual IP, DNS from DHCP, manual DNS; the Row call below reorders them to
    // match its ids.
    const std::vector<int> ethRows = {123, 143, 242, 262};
    // The configuration page draws the same four labels 10 pixels higher than the Ethernet page
    // (123 against 113).
    const std::vector<int> configRows = {113, 133, 232, 252};
    const struct
    {
        int page;
        int firstId;
        const std::vector<int>& rows;
        const char* shot;
    } networkPages[] = {
        {PAGE_SETUPETH, ID_ETH_DHCP, ethRows, "labels_ethernet"},
        {PAGE_CONFIGURATION, ID_CONFIG_DHCP, configRows, "labels_configuration"},
    };
    for (const auto& c : networkPages) {
        auto* page = ShowPage<HDKPageBase>(c.page);
        // The static radio last: choosing it disables the DNS-auto radio.
        CheckLabels(page, page->GetBackground(), font,
                    Row(page,
                        {{c.firstId, "Get IP automatically from DHCP server - recommanded"},
                         {c.firstId + 5, "Use DNS server from DHCP server"},
                         {c.firstId + 6, "Assign DNS server manually"},
                         {c.firstId + 1, "Assign IP manually"}},
                        {c.rows[0], c.rows[2], c.rows[3], c.rows[1]}, 45),
                    c.shot);
    }
    {
        auto* page = ShowPage<HDKPageBase>(PAGE_PPPOE);
        CheckLabels(page, page->GetBackground(), font,
                    {{page->FindWindow(ID_PPPOE_ENABLE), "Enable PPPoE Connection", {45, 185}}},
                    "labels_pppoe");
    }
    {
        // The names are handed out in the order the check boxes appear among the children, at y =
        // 100, 125, … 200.
        auto* page = ShowPage<HDKPageBase>(PAGE_MOUNT);
        std::vector<Label> boxes;
        const char* names[] = {"admin", "public", "photo", "music", "video"};
        for (wxWindow* child : page->GetChildren())
            if (auto* box = dynamic_cast<wxCheckBox*>(child))
                boxes.push_back({box, names[boxes.size()], {52, 100 + 25 * int(boxes.size())}});
        ASSERT_EQ(boxes.size(), 5u);
        CheckLabels(page, page->GetBackground(), font, boxes, "labels_mount");
    }
}

TEST_F(DrawnLabels, LoginPopupDrawsRememberMeAndGuestBesideTheirBoxes)
{
    Start("");
    wxString user, password;
    bool remember = false, guest = false;
    // All four show flags are set, so the pop-up has both the remember and the guest box; the
    // pointers receive its results.
    HDKPopWinLogin login(m_frame, "Login",
                         LOGIN_SHOW_USER | LOGIN_SHOW_PASSWORD | LOGIN_SHOW_REMEMBER |
                             LOGIN_SHOW_GUEST,
                         &user, &password, &remember, &guest);
    // The checks run from inside the modal loop, while the dialog is on screen.
    OnNextModal([&](wxDialog* dialog) {
        // The pop-up is checked against its own background picture rather than a page background.
        wxBitmap background = LoadPicture("resource/popup/login_bg.png");
        CheckLabels(dialog, background, Palette::PopupFont(10),
                    {{login.GetRememberBox(), "Remember Me", {50, 110}},
                     {login.GetGuestBox(), "Guest", {206, 110}}},
                    "labels_login");
        // The guest box's words act through its handler: the account fields follow it.
        EXPECT_EQ(login.GetUserField()->IsEnabled(), !login.GetGuestBox()->GetValue());
        // Ending with 1 lets ShowModal below return once the checks are done.
        dialog->EndModal(1);
    });
    login.ShowModal();
}

} // namespace
