// The share chooser in its two modes: what it offers, what OK and Cancel end it with.
#include <gtest/gtest.h>

#include <wx/bmpbuttn.h>
#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "GuiTest.h"
#include "HPTAppBase.h"
#include "NAS.h"
#include "ShareQueryDlg.h"
#include "xFerryBucket.h"

namespace {

// Overwrites the shared selected-device record with a fresh NAS and gives it exactly these share
// entries, so nothing from an earlier test's selection remains.
void SetSelectedShares(std::initializer_list<const char*> entries)
{
    *g_App->m_controller.m_selected = NAS();
    wxArrayString shares;
    for (const char* entry : entries)
        shares.Add(entry);
    g_App->m_controller.m_selected->SetShares(shares);
}

// Looks a child up by window id and casts it to the requested control type. The result is null
// when no window has that id and also when the window is of another type.
template <class Control>
Control* FindControl(wxWindow* parent, int id)
{
    return dynamic_cast<Control*>(parent->FindWindow(id));
}

// The static texts of the dialog, in creation order.
std::vector<wxStaticText*> Texts(wxWindow* dialog)
{
    std::vector<wxStaticText*> texts;
    // Only direct children are visited, so a static text nested inside a panel would not be
    // collected.
    for (wxWindow* child : dialog->GetChildren())
        if (auto* text = dynamic_cast<wxStaticText*>(child))
            texts.push_back(text);
    return texts;
}

TEST(ShareChooser, ImportOffersWritableSharesFirstSelected)
{
    // Each entry is a name followed by flags. Only the two "rw" entries are expected in the box,
    // in the given order. The read-only entry, the "none" entry, the entry with an extra field and
    // the bare name are all left out.
    SetSelectedShares({"public,rw", "photo,r", "backup,none", "music,rw", "odd,rw,x", "plain"});
    // The drop window is the chooser's parent, so OK can hand the chosen share to it. The inner
    // block destroys the chooser before the drop window is destroyed.
    auto* dropWindow = new xFerryBucket(nullptr);
    {
        ShareQueryDlg chooser(dropWindow);
        chooser.FillShareList();
        // The layout is fixed: a 300 by 200 dialog with the box at (100, 80), on the same row as
        // the "Share:" label at (20, 80).
        EXPECT_EQ(chooser.GetSize(), wxSize(300, 200));
        auto* box = FindControl<wxComboBox>(&chooser, ID_SHARE_BOX);
        ASSERT_NE(box, nullptr);
        ASSERT_EQ(box->GetCount(), 2u);
        EXPECT_EQ(box->GetString(0), "public");
        EXPECT_EQ(box->GetString(1), "music");
        EXPECT_EQ(box->GetPosition(), wxPoint(100, 80));
        // A read-only box lets the user pick only a listed share, never type another.
        EXPECT_TRUE(box->HasFlag(wxCB_READONLY));
        const auto texts = Texts(&chooser);
        ASSERT_EQ(texts.size(), 2u);
        EXPECT_EQ(texts[0]->GetLabel(), "Choose a share to import selected items");
        EXPECT_EQ(texts[0]->GetPosition(), wxPoint(20, 30));
        EXPECT_EQ(texts[1]->GetLabel(), "Share:");
        EXPECT_EQ(texts[1]->GetPosition(), wxPoint(20, 80));
        EXPECT_EQ(FindControl<wxBitmapButton>(&chooser, ID_SHARE_OK)->GetPosition(),
                  wxPoint(140, 130));
        EXPECT_EQ(FindControl<wxBitmapButton>(&chooser, ID_SHARE_CANCEL)->GetPosition(),
                  wxPoint(210, 130));

        // A second fill replaces the box instead of stacking another one.
        chooser.FillShareList();
        // Counts combo boxes among the direct children. A fill that kept the old box would leave 2
        // here.
        int boxes = 0;
        for (wxWindow* child : chooser.GetChildren())
            boxes += dynamic_cast<wxComboBox*>(child) != nullptr;
        EXPECT_EQ(boxes, 1);

        // The handler runs once the dialog is modal. It saves a screenshot and presses OK, which
        // ends ShowModal with 1.
        hdktest::OnNextModal([](wxDialog* shown) {
            hdktest::Screenshot(shown, "share-chooser-import");
            hdktest::Click(shown->FindWindow(ID_SHARE_OK));
        });
        EXPECT_EQ(chooser.ShowModal(), 1);
        // Nothing changed the selection, so the first listed share is chosen, and the same name
        // reaches the parent drop window.
        EXPECT_EQ(chooser.GetShare(), "public");
        EXPECT_EQ(dropWindow->GetImportShare(), "public");
    }
    dropWindow->Destroy();
}

TEST(ShareChooser, ImportWithoutWritableShareHandsOverNothing)
{
    SetSelectedShares({"photo,r"});
    // With no parent there is no drop window, so the result can only be read through GetShare.
    ShareQueryDlg chooser(nullptr);
    chooser.FillShareList(); // selecting the first of none must not assert
    // The box is still created when no share is writable; it is just empty.
    EXPECT_EQ(FindControl<wxComboBox>(&chooser, ID_SHARE_BOX)->GetCount(), 0u);
    hdktest::OnNextModal([](wxDialog* shown) { hdktest::Click(shown->FindWindow(ID_SHARE_OK)); });
    EXPECT_EQ(chooser.ShowModal(), 1);
    // OK on an empty box still ends with 1 but yields an empty share.
    EXPECT_EQ(chooser.GetShare(), "");
}

TEST(ShareChooser, MountNeedsATypedShare)
{
    // Default construction gives the mount mode: no parent, no combo box, and a free text field
    // for the share.
    ShareQueryDlg chooser;
    EXPECT_EQ(chooser.GetParent(), nullptr);
    EXPECT_EQ(FindControl<wxComboBox>(&chooser, ID_SHARE_BOX), nullptr);
    const auto texts = Texts(&chooser);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts[0]->GetLabel(), "Enter share to be mounted");
    // Records whether pressing OK with an empty field left the dialog modal.
    bool stayedOpen = false;
    hdktest::OnNextModal([&](wxDialog* shown) {
        wxTextCtrl* field = nullptr;
        // The test knows no id for the field, so it takes the last wxTextCtrl among the direct
        // children.
        for (wxWindow* child : shown->GetChildren())
            if (auto* text = dynamic_cast<wxTextCtrl*>(child))
                field = text;
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->GetPosition(), wxPoint(100, 80));
        // This first OK comes while the field is still empty, and the dialog must stay open.
        hdktest::Click(shown->FindWindow(ID_SHARE_OK));
        stayedOpen = shown->IsModal();
        // ChangeValue sets the text without sending a text event. The second OK then ends the
        // dialog with 1 and "photo".
        field->ChangeValue("photo");
        hdktest::Screenshot(shown, "share-chooser-mount");
        hdktest::Click(shown->FindWindow(ID_SHARE_OK));
    });
    EXPECT_EQ(chooser.ShowModal(), 1);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(chooser.GetShare(), "photo");
}

TEST(ShareChooser, CancelAndEscEndWithZero)
{
    // Both ways out are tried, each on a fresh chooser: the Cancel button and the Esc key.
    const std::function<void(wxDialog*)> answers[] = {
        [](wxDialog* shown) { hdktest::Click(shown->FindWindow(ID_SHARE_CANCEL)); },
        [](wxDialog* shown) { hdktest::PressKey(shown, WXK_ESCAPE); },
    };
    for (const auto& answer : answers) {
        ShareQueryDlg chooser;
        hdktest::OnNextModal(answer);
        EXPECT_EQ(chooser.ShowModal(), 0);
        EXPECT_EQ(chooser.GetShare(), "");
    }
}

} // namespace
