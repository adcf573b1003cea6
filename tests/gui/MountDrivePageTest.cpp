// The drive-mapping page in the running program, over in-memory network drives: what it
// offers, what OK maps and reports, and how a mapped drive is opened.
#include <wx/bmpbuttn.h>
#include <wx/combobox.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/listctrl.h>
#include <wx/utils.h>

#include "AppFixture.h"
#include "HDKMountNetDrive.h"
#include "HDKPopWinInfo.h"
#include "FakeDrives.h"

using namespace hdktest;

namespace {

// The device's address as the page sees it; the fake drives below spell UNC paths with it and with
// a look-alike address that only begins the same way.
const char* const DEVICE_IP = "10.77.0.14";
const wxString PUBLIC_SHARE = "\\\\10.77.0.14\\public";

// Each test sets the in-memory drives through m_drives before StartOnPage, so the page finds them
// when it is first shown.
class MountDrivePage : public AppFixture
{
protected:
    // Starts the program with a share login stored ("alice" / "alice123") and the
    // selected device at DEVICE_IP with these share entries, then shows the page.
    HDKMountNetDrive* StartOnPage(std::initializer_list<const char*> shares)
    {
        // This stored login is what OK maps with: the OK test finds user "alice" and password
        // "alice123" on each letter it adds.
        Start("", "[Mount]\nUsername=alice\nPassword=YWxpY2UxMjM=\n");
        // The selected device is edited in place after start-up, so the page shown next uses this
        // address, host name and share list.
        NAS* selected = Controller().m_selected;
        selected->m_ip1 = DEVICE_IP;
        selected->m_hostname = "OfficeNAS";
        wxArrayString entries;
        for (const char* share : shares)
            entries.Add(share);
        // Entries are "name,access" strings; the tests show "rw" and "r" shares offered, while
        // "ro" and an entry with no access part are left out.
        selected->SetShares(entries);
        return ShowPage<HDKMountNetDrive>(PAGE_MOUNT_DRIVE);
    }

    // The combo box at a place of the page.
    static wxComboBox* BoxAt(wxWindow* page, const wxPoint& at)
    {
        // Only direct children are searched, and the position must match exactly; null comes back
        // when nothing sits there, so a layout change fails the ASSERT_NE checks.
        for (wxWindow* child : page->GetChildren())
            if (auto* box = dynamic_cast<wxComboBox*>(child); box && box->GetPosition() == at)
                return box;
        return nullptr;
    }
    // The share box is at (128, 120) and the drive-letter box 25 pixels below it.
    static wxComboBox* ShareBox(wxWindow* page) { return BoxAt(page, wxPoint(128, 120)); }
    static wxComboBox* DriveBox(wxWindow* page) { return BoxAt(page, wxPoint(128, 145)); }
    static wxListCtrl* MappedList(wxWindow* page)
    {
        return dynamic_cast<wxListCtrl*>(page->FindWindow(ID_MOUNT_LIST));
    }

    // Each row is (column 0, column 1): the letter without its colon, and the share name without
    // the server; comparing whole vectors checks their order too.
    static std::vector<std::pair<wxString, wxString>> Rows(wxListCtrl* list)
    {
        std::vector<std::pair<wxString, wxString>> rows;
        for (int i = 0; i < list->GetItemCount(); ++i)
            rows.emplace_back(list->GetItemText(i, 0), list->GetItemText(i, 1));
        return rows;
    }

    // Its Reset() hands back the MemoryNetworkDrives that a case's setUp fills.
    FakeDrives m_drives;
};

using RowList = std::vector<std::pair<wxString, wxString>>;

TEST_F(MountDrivePage, OffersFreeAndConnectedLettersAndListsTheDevicesDrives)
{
    m_drives->SetLetter("X:", PUBLIC_SHARE);
    m_drives->SetLetter("W:", "\\\\10.77.0.140\\music"); // an address the device's is a prefix of
    m_drives->SetLetter("V:", "\\\\10.0.0.9\\other");    // another server
    m_drives->SetLetter("U:", "\\\\10.77.0.14\\photo", false); // remembered, not connected
    m_drives->SetLocalDisk("C:");
    // Of five entries only public, photo and music are mappable: admin is read-only and odd has no
    // access part.
    auto* page = StartOnPage({"public,rw", "photo,r", "admin,ro", "music,rw", "odd"});
    ASSERT_NE(page, nullptr);

    const wxArrayString& entries = page->GetDriveEntries();
    // 26 letters less the local disk C: gives 25.
    ASSERT_EQ(entries.size(), 25u); // every letter but the local disk
    // Letters run down from Z:; a free one shows bare, and a held one carries its remote path,
    // whether connected or only remembered.
    EXPECT_EQ(entries[0], "Z:");
    EXPECT_EQ(entries[1], "Y:");
    EXPECT_EQ(entries[2], "X: " + PUBLIC_SHARE);
    EXPECT_EQ(entries[3], "W: \\\\10.77.0.140\\music");
    EXPECT_EQ(entries[4], "V: \\\\10.0.0.9\\other");
    EXPECT_EQ(entries[5], "U: \\\\10.77.0.14\\photo");
    EXPECT_EQ(entries.Index("C:"), wxNOT_FOUND);
    // The default is the first free letter in that order, Z: here.
    EXPECT_EQ(page->GetDefaultLetter(), "Z:");
    ASSERT_NE(DriveBox(page), nullptr);
    EXPECT_EQ(DriveBox(page)->GetValue(), "Z:");
    EXPECT_EQ(DriveBox(page)->GetCount(), 25u);

    const wxArrayString shares = page->GetShareNames();
    ASSERT_EQ(shares.size(), 3u);
    EXPECT_EQ(shares[0], "public");
    EXPECT_EQ(shares[1], "photo");
    EXPECT_EQ(shares[2], "music");
    ASSERT_NE(ShareBox(page), nullptr);
    EXPECT_EQ(ShareBox(page)->GetValue(), "public");

    EXPECT_EQ(Rows(MappedList(page)), (RowList{{"X", "public"}, {"U", "photo"}}));
    EXPECT_EQ(MappedList(page)->GetColumnCount(), 2);
    EXPECT_EQ(MappedList(page)->GetPosition(), wxPoint(28, 220));
    EXPECT_EQ(MappedList(page)->GetSize(), wxSize(345, 100));
    EXPECT_EQ(page->FindWindow(ID_MOUNT_OK)->GetPosition(), wxPoint(594, 363));
    EXPECT_TRUE(page->FindWindow(ID_PAGE_EXIT)->IsShown());
    // Of the page buttons, only Exit is shown.
    for (int hidden : {ID_PAGE_SKIP, ID_PAGE_BACK, ID_PAGE_NEXT})
        EXPECT_FALSE(page->FindWindow(hidden)->IsShown()) << hidden;
    Screenshot(m_frame, "mount-drive-page");

    // Exit goes back to the device page.
    Click(page->FindWindow(ID_PAGE_EXIT));
    EXPECT_EQ(Current(), PAGE_MAIN);
}

TEST_F(MountDrivePage, OkMapsWithTheStoredLoginAndRefreshesTheLists)
{
    // A remembered but disconnected letter on this device.
    m_drives->SetLetter("X:", "\\\\10.77.0.14\\photo", false);
    auto* page = StartOnPage({"public,rw", "photo,r"});
    ASSERT_NE(page, nullptr);
    wxString message;
    // The handler records the result popup's text and closes it, so that Click returns.
    OnNext<HDKPopWinInfo>([&](HDKPopWinInfo* info) {
        message = info->GetMessage();
        info->EndModal(0);
    });
    Click(page->FindWindow(ID_MOUNT_OK));
    EXPECT_EQ(message, "The specified share \"" + PUBLIC_SHARE + "\" is mounted to drive Z:.");

    ASSERT_EQ(m_drives->Letters().count("Z:"), 1u);
    EXPECT_EQ(m_drives->Letters().at("Z:").remoteName, PUBLIC_SHARE);
    EXPECT_EQ(m_drives->Letters().at("Z:").user, "alice");
    EXPECT_EQ(m_drives->Letters().at("Z:").password, "alice123");
    // The device's other letter came back under the same login first.
    EXPECT_EQ(m_drives->Letters().at("X:").user, "alice");
    // The Calls log keeps order, so X's reconnect must come before Z's add.
    EXPECT_LT(m_drives->Calls().Index("add X: \\\\10.77.0.14\\photo alice"),
              m_drives->Calls().Index("add Z: " + PUBLIC_SHARE + " alice"));

    // After mapping, everything is rebuilt: Z: now carries its path, the default moves down to Y:,
    // and Z sorts above X in the list.
    EXPECT_EQ(page->GetDriveEntries()[0], "Z: " + PUBLIC_SHARE);
    EXPECT_EQ(page->GetDefaultLetter(), "Y:");
    EXPECT_EQ(DriveBox(page)->GetValue(), "Y:");
    EXPECT_EQ(ShareBox(page)->GetValue(), "public");
    EXPECT_EQ(Rows(MappedList(page)), (RowList{{"Z", "public"}, {"X", "photo"}}));
}

TEST_F(MountDrivePage, EachResultHasItsWarning)
{
    struct Case
    {
        const char* name;
        std::function<void(MemoryNetworkDrives&)> setUp;
        const char* letter;
        const char* warning;
    };
    // Results without wording of their own are reported by their number, as the first and last
    // warnings show.
    const Case cases[] = {
        {"files open on the letter's share",
         [](MemoryNetworkDrives& d) {
             d.SetLetter("Z:", "\\\\10.0.0.9\\busy");
             d.SetOpenFiles("\\\\10.0.0.9\\busy", true);
         },
         "Z:", "Mounting failed with errno: 2401"},
        {"remembered elsewhere",
         [](MemoryNetworkDrives& d) { d.SetAddFailure(PUBLIC_SHARE, NETDRIVE_ALREADY_REMEMBERED); },
         "Y:", "Mounting failed: another connection is already mounted to the drive 'Y:'."},
        {"wrong password",
         [](MemoryNetworkDrives& d) { d.SetAddFailure(PUBLIC_SHARE, NETDRIVE_LOGON_FAILURE); },
         "Y:", "Mounting failed with errno: 1326"},
    };
    auto* page = StartOnPage({"public,rw"});
    ASSERT_NE(page, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset clears the letters and failures of the previous case before this case's setUp
        // fills them again.
        c.setUp(m_drives.Reset());
        // The page reloads letters and rebuilds the drive box so it sees this case's drives, not
        // those it had when shown.
        page->LoadDriveLetters();
        page->CreateDriveCombo();
        // In the first case Z: is held, so its entry carries the path; Y: is free in the others
        // and listed bare.
        DriveBox(page)->SetStringSelection(wxString(c.letter) == "Z:" ? "Z: \\\\10.0.0.9\\busy"
                                                                      : c.letter);
        wxString warning;
        AnswerWarning(&warning);
        Click(page->FindWindow(ID_MOUNT_OK));
        EXPECT_EQ(warning, c.warning);
        // OK stays disabled until a mapping's result is handled, and a click meanwhile starts
        // nothing, so the next case waits for it.
        WaitFor([&] { return page->FindWindow(ID_MOUNT_OK)->IsEnabled(); }, 2000);
        // Whatever the letter held before is still there.
        EXPECT_EQ(m_drives->Letters().count("Z:"), wxString(c.letter) == "Z:" ? 1u : 0u);
    }
}

TEST_F(MountDrivePage, NothingToMapIsSaidAndNothingIsMapped)
{
    // A read-only share is the only one, so nothing can be offered.
    auto* page = StartOnPage({"admin,ro"});
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(ShareBox(page)->GetCount(), 0u);
    wxString warning;
    AnswerWarning(&warning);
    Click(page->FindWindow(ID_MOUNT_OK));
    EXPECT_EQ(warning, "This device has no share that can be mapped to a drive.");
    // No add with an empty share name either; the loop below checks that no add of any kind was
    // made.
    EXPECT_EQ(m_drives->Calls().Index("add Z: \\\\10.77.0.14\\ alice"), wxNOT_FOUND);
    for (const wxString& call : m_drives->Calls())
        EXPECT_FALSE(call.StartsWith("add")) << call;
}

// Every letter holds another server's share: none is offered as the default, OK without
// a chosen letter says so and maps nothing, and a chosen one is replaced.
TEST_F(MountDrivePage, NoFreeLetter)
{
    // All 26 letters, C: included, belong to another server, so none is free and none appears in
    // the mapped list.
    for (char letter = 'A'; letter <= 'Z'; ++letter)
        m_drives->SetLetter(wxString(letter) + ":", wxString("\\\\10.9.9.9\\s") + letter);
    auto* page = StartOnPage({"public,rw"});
    ASSERT_NE(page, nullptr);
    // With no free letter the default is empty and the drive box shows nothing chosen.
    EXPECT_EQ(page->GetDefaultLetter(), "");
    EXPECT_EQ(DriveBox(page)->GetCount(), 26u);
    EXPECT_EQ(DriveBox(page)->GetValue(), "");
    wxString warning;
    AnswerWarning(&warning);
    Click(page->FindWindow(ID_MOUNT_OK));
    EXPECT_EQ(warning, "Choose the drive letter to map the share to.");
    for (const wxString& call : m_drives->Calls())
        EXPECT_FALSE(call.StartsWith("add")) << call;
    ASSERT_TRUE(WaitFor([&] { return page->FindWindow(ID_MOUNT_OK)->IsEnabled(); }, 2000));

    // A held letter is chosen by its full entry; OK then replaces that mapping with the public
    // share.
    DriveBox(page)->SetStringSelection("Q: \\\\10.9.9.9\\sQ");
    OnNext<HDKPopWinInfo>([](HDKPopWinInfo* info) { info->EndModal(0); });
    Click(page->FindWindow(ID_MOUNT_OK));
    EXPECT_EQ(m_drives->Letters().at("Q:").remoteName, PUBLIC_SHARE);
}

TEST_F(MountDrivePage, ASecondClickWhileMappingStartsNothing)
{
    auto* page = StartOnPage({"public,rw"});
    ASSERT_NE(page, nullptr);
    wxWindow* ok = page->FindWindow(ID_MOUNT_OK);
    bool disabledMeanwhile = false;
    int popups = 0;
    // This handler runs while OK's own handler is still inside the popup, so it sees the mapping
    // in progress.
    OnNext<HDKPopWinInfo>([&](HDKPopWinInfo* info) {
        ++popups;
        disabledMeanwhile = !ok->IsEnabled();
        // A click that comes in while the first one's result is on the screen.
        wxCommandEvent click(wxEVT_BUTTON, ID_MOUNT_OK);
        click.SetEventObject(ok);
        // ProcessEvent delivers the click at once, as if the button were pressed again.
        ok->GetEventHandler()->ProcessEvent(click);
        info->EndModal(0);
    });
    Click(ok);
    // One popup and one add: the second click started nothing.
    EXPECT_EQ(popups, 1);
    EXPECT_TRUE(disabledMeanwhile);
    int adds = 0;
    for (const wxString& call : m_drives->Calls())
        adds += call.StartsWith("add");
    EXPECT_EQ(adds, 1);
    EXPECT_TRUE(WaitFor([&] { return ok->IsEnabled(); }, 2000));
}

TEST_F(MountDrivePage, ActivatingAMappedDriveOpensItsShare)
{
    // A stand-in file manager that writes down what it was asked to open.
    // The unique name is an (empty) file of its own; the folder beside it takes its name.
    const wxString unique = wxFileName::CreateTempFileName("hdk-xdg");
    const wxString bin = unique + ".d";
    wxFileName::Mkdir(bin, 0755, wxPATH_MKDIR_FULL);
    const wxString opened = bin + "/opened";
    // The script writes each argument on its own line to a .tmp file and then moves it into place,
    // so once "opened" exists it is complete.
    wxFFile(bin + "/xdg-open", "w")
        .Write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > " + opened +
               ".tmp\nmv " + opened + ".tmp " + opened + "\n");
    // Made executable synchronously, before the page can start it.
    wxExecute(wxString("chmod 755 ") + bin + "/xdg-open", wxEXEC_SYNC);
    wxString path;
    wxGetEnv("PATH", &path);
    // Prepended, so this script is found before any real opener.
    wxSetEnv("PATH", bin + ":" + path);

    m_drives->SetLetter("X:", "\\\\10.77.0.14\\My Music");
    auto* page = StartOnPage({"My Music,rw"});
    ASSERT_NE(page, nullptr);
    // Activating row 0, the X: row, as a double-click or Enter on it would.
    wxListEvent activated(wxEVT_LIST_ITEM_ACTIVATED, ID_MOUNT_LIST);
    activated.SetEventObject(MappedList(page));
    activated.m_itemIndex = 0;
    MappedList(page)->GetEventHandler()->ProcessEvent(activated);
    EXPECT_TRUE(WaitFor([&] { return wxFileName::FileExists(opened); }, 5000));
    wxString text;
    wxFFile(opened).ReadAll(&text);
    // The share is opened as an smb URL with the space percent-encoded and a trailing slash.
    EXPECT_EQ(text, "smb://10.77.0.14/My%20Music/\n");

    // PATH is put back so later tests find the usual tools.
    wxSetEnv("PATH", path);
    wxFileName::Rmdir(bin, wxPATH_RMDIR_RECURSIVE);
    wxRemoveFile(unique);
}

} // namespace
