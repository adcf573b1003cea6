// Texts fit their controls: the volume page's layout list, the accounts page's type lists and
// the older chain's summary grid.
#include <gtest/gtest.h>

#include <wx/combobox.h>
#include <wx/grid.h>

#include "AppFixture.h"
#include "HDKConfigWiz_Adduser.h"
#include "HDKConfigWiz_Vol.h"
#include "HPTConfirmDlg.h"

using namespace hdktest;

namespace {

class TextFit : public AppFixture {};

TEST_F(TextFit, LayoutListAndSummaryGridShowTheirTextsWhole)
{
    Start("");
    auto* volume = ShowPage<HDKConfigWiz_Vol>(PAGE_VOLUME);
    auto* layout = wxDynamicCast(volume->FindWindow(ID_VOL_TYPE), wxComboBox);
    ASSERT_NE(layout, nullptr);
    // The toolkit's own measure of the list with its longest entry, "RAID 1 - recommended".
    EXPECT_GE(layout->GetSize().x, layout->GetBestSize().x);
    EXPECT_EQ(layout->GetPosition(), wxPoint(165, 101));
    Screenshot(volume, "fit_volume_layout");

    // The accounts page's type lists, "Administrator" the longest, end before "Username:".
    auto* accounts = ShowPage<HDKConfigWiz_Adduser>(PAGE_ADDUSER);
    int lists = 0;
    for (wxWindow* child : accounts->GetChildren())
        if (auto* type = dynamic_cast<wxComboBox*>(child)) {
            ++lists;
            EXPECT_GE(type->GetSize().x, type->GetBestSize().x);
            EXPECT_EQ(type->GetPosition().x, 115);
            EXPECT_LT(type->GetRect().GetRight(), 265);
        }
    EXPECT_EQ(lists, 5);
    Choose(dynamic_cast<wxComboBox*>(accounts->FindWindow(ID_ADDUSER_ACCOUNT_TYPE)), 1);
    Screenshot(accounts, "fit_account_types");

    auto* confirm = ShowPage<HPTConfirmDlg>(PAGE_CONFIRM);
    confirm->FillSettings(nullptr);
    confirm->Layout();
    wxGrid* grid = confirm->m_grid;
    const wxFont font = grid->GetDefaultCellFont();
    for (int row = 0; row < 3; ++row) {
        int width = 0, height = 0;
        grid->GetTextExtent(grid->GetCellValue(row, 0), &width, &height, nullptr, nullptr, &font);
        EXPECT_GT(grid->GetColSize(0), width) << grid->GetCellValue(row, 0);
    }
    int rows = grid->GetColLabelSize();
    for (int row = 0; row < 3; ++row)
        rows += grid->GetRowSize(row);
    EXPECT_GE(grid->GetClientSize().y, rows);
    EXPECT_GE(grid->GetClientSize().x, grid->GetColSize(0) + grid->GetColSize(1));
    Screenshot(confirm, "fit_confirm_grid");
}

} // namespace
