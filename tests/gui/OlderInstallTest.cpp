// The older install chain in the running program against a simulated uninitialised HDX310:
// from the device page to the reboot message, and the ways it fails.
#include <gtest/gtest.h>

#include <wx/bmpbuttn.h>
#include <wx/checkbox.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/filepicker.h>
#include <wx/grid.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/generic/msgdlgg.h>
#include <wx/radiobut.h>
#include <wx/socket.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "DeviceFileUpload.h"
#include "AppFixture.h"
#include "FtpTestServer.h"
#include "GuiTest.h"
#include "HDKGauge.h"
#include "HDKMainDlg.h"
#include "HPTApp.h"
#include "HPTConfirmDlg.h"
#include "HPTController.h"
#include "HPTFWPathDlg.h"
#include "HPTGUI.h"
#include "HPTInitNetworkDlg.h"
#include "HPTInstallDlg.h"
#include "HPTMessageDlg.h"
#include "HPTNotebook.h"
#include "LoopWatch.h"
#include "NAS.h"

namespace {

// Answers the next modal dialog of type Dialog with OK, keeping its message.
template <class Dialog>
void AnswerNext(wxString* message, int ms = 30000)
{
    hdktest::OnNext<Dialog>(
        [message](Dialog* dialog) {
            if (message)
                *message = dialog->GetMessage();
            dialog->EndModal(wxID_OK);
        },
        ms);
}

std::string ReadFile(const std::string& path)
{
    wxFFile file(wxString::FromUTF8(path), "rb");
    if (!file.IsOpened())
        return "(missing)";
    const wxFileOffset size = file.Length();
    std::string bytes(static_cast<size_t>(size), '\0');
    if (size > 0 && file.Read(&bytes[0], size) != static_cast<size_t>(size))
        return "(unreadable)";
    return bytes;
}

// Whether two files hold the same bytes (without printing megabytes when they differ).
testing::AssertionResult SameBytes(const std::string& path, const std::string& expected)
{
    const std::string a = ReadFile(path), b = ReadFile(expected);
    if (a == b)
        return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << path << " (" << (a.size() < 20 ? a : std::to_string(a.size()) + " bytes")
           << ") differs from " << expected << " (" << b.size() << " bytes)";
}

const std::string FIRMWARE = HDK_BUILD_DIR "/test-data/firmware.bin";
const std::string TOOLPACK = HDK_BUILD_DIR "/tools/HDX-310_toolpack.tar.gz";

class OlderInstall : public hdktest::AppFixture
{
protected:
    // Tests run side by side in the one install folder: each removes only its own backup.
    static void RemoveBackup(const char* name) { wxRemoveFile(wxString(HDK_BUILD_DIR "/") + name); }

    // Starts the program on the older LAN (again, when it runs) and waits for the HDX310.
    void StartOlder()
    {
        if (m_app) { // a fresh program and LAN for each case
            AppFixture::TearDown();
            AppFixture::SetUp();
        }
        Start("older");
        ASSERT_NE(m_frame, nullptr);
        m_network = m_frame->m_initNetworkDlg;
        m_fwPath = m_frame->m_fwPathDlg;
        m_confirm = m_frame->m_confirmDlg;
        m_install = m_frame->m_installDlg;
        ASSERT_TRUE(hdktest::WaitFor([&] { return Device() != nullptr; }, 20000));
        m_device = m_lan->Find("hdx310");
    }

    PageId Current() { return m_frame->m_notebook->GetCurrentPageId(); }

    NAS* Device()
    {
        for (NAS* record : Controller().m_wiredDevices)
            if (record->GetHostname() == "HDX310")
                return record;
        return nullptr;
    }

    // The user's way in: select the device, open its page, press its configuration button.
    void Enter()
    {
        ASSERT_NE(SelectDevice("HDX310"), nullptr);
        ShowPage(PAGE_MAIN);
        hdktest::Click(m_frame->m_mainDlg->GetConfigButton());
        hdktest::Pump(100);
    }

    wxWindow* Control(wxWindow* page, int id) { return page->FindWindow(id); }

    // Through the first three pages to the install page with the image; dialogs the install
    // shows are answered by whoever the caller armed.
    void ToInstallPage(const std::string& image)
    {
        Enter();
        ASSERT_EQ(Current(), PAGE_INIT_NETWORK);
        ASSERT_TRUE(PassNetworkPage()) << m_network->GetStatusText();
        PassFirmwarePage(image);
        ASSERT_EQ(Current(), PAGE_CONFIRM);
    }

    size_t RequestsWithTask(const char* kind, const char* task)
    {
        size_t count = 0;
        for (const hdktest::SimJson& entry : m_lan->Log("hdx310", kind))
            count += entry.Item("ERROR") == task;
        return count;
    }

    // From the network page with DHCP to the firmware-path page; false when it stopped earlier.
    bool PassNetworkPage()
    {
        hdktest::Click(Control(m_network, ID_INITNET_NEXT));
        return WaitForPage(PAGE_FW_PATH, 20000);
    }

    // From the firmware-path page with the image to the confirmation page, answering the caution.
    void PassFirmwarePage(const std::string& image, wxString* caution = nullptr)
    {
        m_fwPath->m_picker->SetPath(wxString::FromUTF8(image));
        if (m_fwPath->IsDiskChecked())
            AnswerNext<wxGenericMessageDialog>(caution);
        hdktest::Click(Control(m_fwPath, ID_FWPATH_NEXT));
        hdktest::Pump(300);
    }

    std::vector<wxString> InitSystemTasks()
    {
        std::vector<wxString> tasks;
        for (const hdktest::SimJson& entry : m_lan->Log("hdx310", "InitSystem"))
            tasks.push_back(wxString::FromUTF8(entry.Item("ERROR")));
        return tasks;
    }

    HPTInitNetworkDlg* m_network = nullptr;
    HPTFWPathDlg* m_fwPath = nullptr;
    HPTConfirmDlg* m_confirm = nullptr;
    HPTInstallDlg* m_install = nullptr;
    const hdktest::SimDevice* m_device = nullptr;
};

} // namespace

TEST_F(OlderInstall, FromTheDevicePageToTheRebootWithEveryByteOnTheDevice)
{
    RemoveBackup("HDX310_ras.bin");
    StartOlder();
    NAS* device = Device();
    ASSERT_EQ(device->m_status, NAS_UNINITIALIZED);
    Enter();
    ASSERT_EQ(Current(), PAGE_INIT_NETWORK);
    // The chain works on its own copy of the device.
    ASSERT_NE(m_network->GetDevice(), nullptr);
    EXPECT_NE(m_network->GetDevice(), device);
    EXPECT_EQ(m_network->GetDevice()->GetMAC1Text(), device->GetMAC1Text());
    EXPECT_EQ(m_frame->GetHeaderTitle(), "Network Configuration");
    EXPECT_EQ(m_network->GetStatusText(), "");
    hdktest::Screenshot(m_frame, "older_network_page");

    ASSERT_TRUE(PassNetworkPage()) << m_network->GetStatusText();
    EXPECT_TRUE(SameBytes(m_device->ftpRoot + "/toolpack.tar.gz", TOOLPACK));
    const std::vector<hdktest::SimJson> requests = m_lan->Log("hdx310", "ConfigNetwork");
    ASSERT_EQ(requests.size(), 2u);
    // The device asks for its disk: the box is checked and cannot be cleared.
    EXPECT_TRUE(m_fwPath->IsDiskChecked());
    EXPECT_FALSE(m_fwPath->m_diskBox->IsEnabled());
    m_fwPath->m_picker->SetPath(wxString::FromUTF8(FIRMWARE));
    hdktest::Screenshot(m_frame, "older_firmware_path_page");

    wxString caution;
    PassFirmwarePage(FIRMWARE, &caution);
    EXPECT_EQ(caution, "All data will be erased for HDD initialization.");
    ASSERT_EQ(Current(), PAGE_CONFIRM);
    EXPECT_EQ(m_confirm->m_grid->GetCellValue(0, 1), wxString::FromUTF8(FIRMWARE));
    EXPECT_EQ(m_confirm->m_grid->GetCellValue(2, 1), "Yes");
    hdktest::Screenshot(m_frame, "older_confirm_page");

    wxString reboot;
    AnswerNext<wxGenericMessageDialog>(&reboot, 60000);
    hdktest::Click(Control(m_confirm, ID_CONFIRM_NEXT));
    EXPECT_EQ(Current(), PAGE_INSTALL);
    ASSERT_TRUE(hdktest::WaitFor([&] { return !reboot.empty(); }, 60000));
    EXPECT_EQ(reboot, "The device is going to reboot.");
    hdktest::Pump(200);
    EXPECT_TRUE(m_install->m_done->IsEnabled());
    EXPECT_EQ(m_install->m_gauge->GetValue(), 100);
    for (wxStaticBitmap* mark : m_install->m_marks)
        EXPECT_TRUE(mark->IsShown());
    EXPECT_FALSE(m_install->HasWorker());
    EXPECT_EQ(m_install->m_heading->GetLabel(), ""); // no more "Please wait..."
    hdktest::Screenshot(m_frame, "older_install_page");

    // On the device: the image in "/sysdisk", the two requests in order, the disk flag.
    EXPECT_TRUE(SameBytes(m_device->ftpRoot + "/sysdisk/ras.bin", FIRMWARE));
    EXPECT_EQ(InitSystemTasks(), (std::vector<wxString>{"InitHDD", "InstallFirmware"}));
    for (const hdktest::SimJson& entry : m_lan->Log("hdx310", "InitSystem")) {
        EXPECT_EQ(entry["transport"].Str(), "tcp");
        EXPECT_EQ(entry["block"]["init_hdd"].Int(), 1);
    }
    // The backup of the image beside the program.
    EXPECT_TRUE(SameBytes(HDK_BUILD_DIR "/HDX310_ras.bin", FIRMWARE));
    RemoveBackup("HDX310_ras.bin");

    EXPECT_EQ(m_frame->GetHeaderTitle(), "Installing");
    hdktest::Click(m_install->m_done);
    hdktest::Pump(200);
    EXPECT_EQ(Current(), PAGE_TOPOLOGY);
    EXPECT_EQ(m_frame->GetHeaderTitle(), ""); // the network picture has a title of its own
}

TEST_F(OlderInstall, NetworkPageFailuresLeaveItReadyToSendAgain)
{
    StartOlder();
    const struct
    {
        const char* fault;
        const char* value;
        const char* status;
    } cases[] = {
        {"confignet_status", "2", "Connection fail. Please try again."},
        {"ftp_login", "true", "Connection fail. Please try again."},
        {"ftp_stor", "[\"toolpack.tar.gz\"]", "Failed to find the toolpack."},
    };
    Enter();
    ASSERT_EQ(Current(), PAGE_INIT_NETWORK);
    for (const auto& c : cases) {
        ASSERT_TRUE(m_lan->ClearFaults("hdx310"));
        ASSERT_TRUE(m_lan->SetPort80("hdx310", "closed"));
        ASSERT_TRUE(m_lan->SetFault("hdx310", c.fault, c.value));
        hdktest::Click(Control(m_network, ID_INITNET_NEXT));
        EXPECT_FALSE(Control(m_network, ID_INITNET_NEXT)->IsEnabled()) << c.fault;
        ASSERT_TRUE(hdktest::WaitFor([&] { return m_network->GetStatusText() == c.status; }, 15000))
            << c.fault << ": " << m_network->GetStatusText();
        EXPECT_TRUE(Control(m_network, ID_INITNET_NEXT)->IsEnabled()) << c.fault;
        EXPECT_EQ(m_network->AwaitedTask(), "") << c.fault;
        EXPECT_EQ(Current(), PAGE_INIT_NETWORK) << c.fault;
    }
    // A broken tool pack never goes on to "ToolPackTransfer".
    EXPECT_EQ(RequestsWithTask("ConfigNetwork", "ToolPackTransfer"), 0u);
    EXPECT_EQ(m_lan->Log("hdx310", "ftp_stored").size(), 0u);
}

TEST_F(OlderInstall, ASilentDeviceKeepsThePageWaitingAndALateAnswerAfterCancelIsNotHeard)
{
    StartOlder();
    Enter();
    ASSERT_TRUE(m_lan->SetFault("hdx310", "delay", "{\"ConfigNetwork\": 2}"));
    hdktest::Click(Control(m_network, ID_INITNET_NEXT));
    hdktest::Pump(800);
    EXPECT_EQ(m_network->GetStatusText(), "Setting Network. Please wait...");
    EXPECT_FALSE(Control(m_network, ID_INITNET_NEXT)->IsEnabled());
    EXPECT_EQ(m_network->AwaitedTask(), "NetworkSetting");

    hdktest::Click(Control(m_network, ID_INITNET_CANCEL));
    EXPECT_EQ(Current(), PAGE_TOPOLOGY);
    EXPECT_EQ(m_network->GetDevice()->m_status, NAS_UNINITIALIZED);
    EXPECT_EQ(m_network->AwaitedTask(), "");
    // The device answers after all: nobody waits, so no tool pack goes out.
    hdktest::Pump(3000);
    EXPECT_EQ(m_lan->Log("hdx310", "ftp_login").size(), 0u);
    EXPECT_EQ(m_network->GetState(), HPTInitNetworkDlg::EDITING);
}

TEST_F(OlderInstall, InstallFailuresEndOnTheDeviceListWithTheirMessage)
{
    const std::string empty = std::string(wxGetHomeDir().utf8_str()) + "/empty.bin";
    wxFFile(wxString::FromUTF8(empty), "w").Close();
    enum Box { MESSAGE_BOX, CAUTION };
    const struct
    {
        const char* fault;
        const char* value;
        const std::string image;
        Box box;
        const char* message;
    } cases[] = {
        {"initsys_status", "8", FIRMWARE, MESSAGE_BOX, "Invalid firmware"},
        // An empty image is sent, then the device finds nothing to install.
        {"", "", empty, MESSAGE_BOX, "Invalid firmware"},
        {"ftp_stor", "[\"ras.bin\"]", FIRMWARE, CAUTION, "Can't open file.\nPlease try again"},
        {"ftp_login", "true", FIRMWARE, CAUTION, "FTP connection fail. Please try again."},
        {"tcp", "\"closed\"", FIRMWARE, MESSAGE_BOX, "Connection timeout!"},
        // The connection is taken and "InitHDD" never answered (the wait shortened below).
        {"no_reply", "[\"InitSystem\"]", FIRMWARE, MESSAGE_BOX, "Connection timeout!"},
    };
    HPTInstallDlg::s_replyWaitSeconds = 3;
    for (const auto& c : cases) {
        StartOlder();
        ToInstallPage(c.image);
        if (*c.fault) {
            ASSERT_TRUE(m_lan->SetFault("hdx310", c.fault, c.value));
        }
        wxString message;
        if (c.box == CAUTION)
            AnswerNext<wxGenericMessageDialog>(&message);
        else
            AnswerNext<HPTMessageDlg>(&message);
        hdktest::Click(Control(m_confirm, ID_CONFIRM_NEXT));
        ASSERT_TRUE(hdktest::WaitFor([&] { return !message.empty(); }, 30000)) << c.message;
        EXPECT_EQ(message, c.message);
        ASSERT_TRUE(WaitForPage(PAGE_TOPOLOGY, 5000)) << c.message;
        EXPECT_FALSE(m_install->HasWorker()) << c.message;
        EXPECT_TRUE(Controller().m_tcpClient == nullptr || !Controller().m_tcpClient->IsConnected())
            << c.message;
        // The network picture asks again, and the device shows up uninitialised.
        EXPECT_TRUE(hdktest::WaitFor([&] { return Device()->m_status == NAS_UNINITIALIZED; }, 5000))
            << c.message;
        EXPECT_FALSE(m_install->m_done->IsEnabled()) << c.message;
        if (c.box == CAUTION) { // a broken transfer never asks for the install
            EXPECT_EQ(RequestsWithTask("InitSystem", "InstallFirmware"), 0u) << c.message;
        }
    }
    HPTInstallDlg::s_replyWaitSeconds = 240;
}

TEST_F(OlderInstall, TheInstallPageIsDrawnBeforeItWaitsForTheConnection)
{
    StartOlder();
    ToInstallPage(FIRMWARE);
    // The device takes its time to accept the install connection, then never answers on it.
    ASSERT_TRUE(m_lan->SetFault("hdx310", "tcp", "\"drop\""));
    ASSERT_TRUE(m_lan->SetFault("hdx310", "no_reply", "[\"InitSystem\"]"));
    const wxRect area = m_confirm->GetScreenRect(); // where every page of the notebook shows
    std::atomic<bool> clicked{false};
    wxImage during;
    std::thread watcher([&] {
        while (!clicked)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        during = hdktest::GrabScreen(area);
        m_lan->SetFault("hdx310", "tcp", "\"open\""); // the next SYN gets through
    });
    clicked = true;
    hdktest::Click(Control(m_confirm, ID_CONFIRM_NEXT));
    watcher.join();
    ASSERT_TRUE(during.IsOk());
    during.SaveFile(hdktest::ArtifactDir() + "/older_install_page_waiting.png", wxBITMAP_TYPE_PNG);
    // During the wait the page showed its own colour and every one of its texts (heading and
    // steps), drawn as the disabled windows of a wait are.
    const wxPoint corner(area.width - 5, area.height - 5);
    EXPECT_EQ(wxColour(during.GetRed(corner.x, corner.y), during.GetGreen(corner.x, corner.y),
                       during.GetBlue(corner.x, corner.y))
                  .GetAsString(wxC2S_HTML_SYNTAX),
              m_install->GetBackgroundColour().GetAsString(wxC2S_HTML_SYNTAX));
    int texts = 0;
    for (wxWindow* child : m_install->GetChildren()) {
        auto* text = dynamic_cast<wxStaticText*>(child);
        if (text == nullptr)
            continue;
        ++texts;
        const wxRect box = text->GetRect();
        int ink = 0;
        for (int y = box.y; y <= box.GetBottom(); ++y)
            for (int x = box.x; x <= box.GetRight(); ++x)
                ink += during.GetRed(x, y) + during.GetGreen(x, y) + during.GetBlue(x, y) < 3 * 180;
        EXPECT_GT(ink, 20) << "\"" << text->GetLabel() << "\" was not drawn during the wait";
    }
    EXPECT_EQ(texts, 6);
    // The device stays silent: the page gives up as it does.
    wxString message;
    AnswerNext<HPTMessageDlg>(&message);
    m_install->OnConnectionTimeout();
}

TEST_F(OlderInstall, ASilentDeviceLeftByTheChainStaysUninitialisedAtItsAddress)
{
    const struct
    {
        const char* exit;
        bool install; // else Cancel on the network page
    } cases[] = {{"Connection timeout!", true}, {"Cancel", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.exit);
        StartOlder();
        NAS* device = Device();
        const wxString address = device->GetIP1();
        wxString message;
        if (c.install) {
            ToInstallPage(FIRMWARE);
            ASSERT_TRUE(m_lan->SetFault("hdx310", "tcp", "\"closed\""));
        } else {
            Enter();
        }
        // From here on the device answers no discovery.
        ASSERT_TRUE(m_lan->SetFault("hdx310", "no_reply", "[\"Discover\"]"));
        if (c.install) {
            AnswerNext<HPTMessageDlg>(&message);
            hdktest::Click(Control(m_confirm, ID_CONFIRM_NEXT));
            ASSERT_TRUE(hdktest::WaitFor([&] { return !message.empty(); }, 30000));
            EXPECT_EQ(message, c.exit);
        } else {
            hdktest::Click(Control(m_network, ID_INITNET_CANCEL));
        }
        ASSERT_TRUE(WaitForPage(PAGE_TOPOLOGY, 5000));
        hdktest::Pump(1500); // the other devices' answers to the list's discovery
        EXPECT_EQ(device->m_status, NAS_UNINITIALIZED);
        EXPECT_EQ(device->GetIP1(), address);

        // Its device page says so, and its configuration button opens the chain again.
        Controller().SetSelected(device);
        ShowPage(PAGE_MAIN);
        hdktest::Click(m_frame->m_mainDlg->GetConfigButton());
        hdktest::Pump(100);
        EXPECT_EQ(Current(), PAGE_INIT_NETWORK);
    }
}

TEST_F(OlderInstall, TheInstallWaitsWhileTheDeviceReportsAndNoLonger)
{
    using Clock = std::chrono::steady_clock;
    HPTInstallDlg::s_replyWaitSeconds = 3;
    const struct
    {
        const char* device;
        bool silent;    // falls silent once the image is on its way
        bool elsewhere; // the user selects another device once the image is on its way
        const char* message;
    } cases[] = {
        // Reports every 2 s for 6 s: longer than the wait, never silent for as long.
        {"reports", false, false, "The device is going to reboot."},
        {"reports while another is selected", false, true, "The device is going to reboot."},
        {"silent", true, false, "Connection timeout!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.device);
        RemoveBackup("Reporting_ras.bin");
        StartOlder();
        ToInstallPage(FIRMWARE);
        m_network->GetDevice()->m_modelID = "Reporting"; // a backup of its own
        ASSERT_TRUE(m_lan->SetFault("hdx310", "progress_interval", "2"));
        hdktest::AnswerEvery<wxGenericMessageDialog> boxes;
        hdktest::AnswerEvery<HPTMessageDlg> failures;
        hdktest::Click(Control(m_confirm, ID_CONFIRM_NEXT));
        ASSERT_TRUE(hdktest::WaitFor([&] { return m_install->HasWorker(); }, 20000));
        if (c.silent) {
            ASSERT_TRUE(m_lan->SetFault("hdx310", "no_reply", "[\"InitSystem\"]"));
        }
        if (c.elsewhere) {
            ASSERT_NE(SelectDevice("QRHUB2"), nullptr);
        }
        const Clock::time_point start = Clock::now();
        ASSERT_TRUE(hdktest::WaitFor(
            [&] { return !boxes.m_seen.empty() || !failures.m_seen.empty(); }, 30000));
        const wxString shown = boxes.m_seen.empty() ? failures.Last() : boxes.Last();
        EXPECT_EQ(std::string(shown.utf8_str()), c.message);
        if (!c.silent) {
            EXPECT_GT(Clock::now() - start, std::chrono::seconds(4));
            EXPECT_EQ(m_install->m_gauge->GetValue(), 100);
        }
        hdktest::Pump(300);
    }
    RemoveBackup("Reporting_ras.bin");
    HPTInstallDlg::s_replyWaitSeconds = 240;
}

TEST_F(OlderInstall, AModelIdThatNamesAFolderKeepsTheBackupInTheInstallFolder)
{
    RemoveBackup("______evil_ras.bin");
    StartOlder();
    Enter();
    ASSERT_EQ(Current(), PAGE_INIT_NETWORK);
    // The chain's record names the model "../../evil".
    m_network->GetDevice()->m_modelID = "../../evil";
    ASSERT_TRUE(PassNetworkPage()) << m_network->GetStatusText();
    PassFirmwarePage(FIRMWARE);
    ASSERT_EQ(Current(), PAGE_CONFIRM);
    wxString reboot;
    AnswerNext<wxGenericMessageDialog>(&reboot);
    hdktest::Click(Control(m_confirm, ID_CONFIRM_NEXT));
    ASSERT_TRUE(hdktest::WaitFor([&] { return !reboot.empty(); }, 30000));
    EXPECT_EQ(reboot, "The device is going to reboot.");
    EXPECT_FALSE(m_install->HasWorker());
    EXPECT_TRUE(SameBytes(HDK_BUILD_DIR "/______evil_ras.bin", FIRMWARE));
    RemoveBackup("______evil_ras.bin");
    EXPECT_FALSE(wxFileExists(HDK_BUILD_DIR "/../../evil_ras.bin"));
    EXPECT_FALSE(wxFileExists(HDK_BUILD_DIR "/../evil_ras.bin"));
}

TEST_F(OlderInstall, TheChainSendsAndShowsItsOwnRecordNotTheDevicesNewSettings)
{
    StartOlder();
    const NAS before = *Device();
    Enter();
    ASSERT_EQ(Current(), PAGE_INIT_NETWORK);

    // Copy takes the PC adapter's address and mask.
    hdktest::Click(Control(m_network, ID_INITNET_COPY));
    EXPECT_EQ(m_network->m_ip->GetValue(), wxString(m_lan->Adapters()[0].ip));
    EXPECT_EQ(m_network->m_mask->GetValue(), wxString(m_lan->Adapters()[0].mask));

    // DHCP with entered DNS servers, where the device had a static address and none.
    ASSERT_EQ(before.m_dhcp, 0);
    hdktest::Choose(m_network->m_dhcp);
    hdktest::Choose(m_network->m_staticDNS);
    m_network->m_dns1->SetValue("10.77.0.53");
    m_network->m_dns2->SetValue("");
    ASSERT_TRUE(PassNetworkPage()) << m_network->GetStatusText();

    // The first request carries the page's choice; the second the device record's addresses
    // as the device reported them and its DNS servers as they were, with the page's flags.
    const std::vector<hdktest::SimJson> requests = m_lan->Log("hdx310", "ConfigNetwork");
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].Item("ERROR"), "NetworkSetting");
    EXPECT_EQ(requests[0]["block"]["dhcp"].Int(), 1);
    EXPECT_EQ(requests[0]["block"]["dns_auto"].Int(), 0);
    EXPECT_EQ(requests[0]["block"]["dns1"].Str(), "10.77.0.53");
    EXPECT_EQ(requests[0]["block"]["ip"].Str(), m_lan->Adapters()[0].ip);
    EXPECT_EQ(requests[1].Item("ERROR"), "ToolPackTransfer");
    EXPECT_EQ(requests[1]["block"]["ip"].Str(), m_device->ip);
    EXPECT_EQ(requests[1]["block"]["dhcp"].Int(), 1);
    EXPECT_EQ(requests[1]["block"]["dns_auto"].Int(), 0);
    EXPECT_EQ(wxString(requests[1]["block"]["dns1"].Str()), before.GetDNS1());

    // The summary's DHCP row is the record's flag, which the page's choice does not change.
    PassFirmwarePage(FIRMWARE);
    ASSERT_EQ(Current(), PAGE_CONFIRM);
    EXPECT_EQ(m_confirm->m_grid->GetCellValue(1, 1), "No");
}

TEST_F(OlderInstall, FirmwarePathAndConfirmPagesRefuseAMissingImageAndGoBackOrCancel)
{
    StartOlder();
    const std::string image = std::string(wxGetHomeDir().utf8_str()) + "/image.bin";
    wxCopyFile(wxString::FromUTF8(FIRMWARE), wxString::FromUTF8(image));
    Enter();
    ASSERT_TRUE(PassNetworkPage()) << m_network->GetStatusText();
    NAS* chain = m_network->GetDevice();

    // A path that names no file: the message, and the page stays.
    wxString message;
    m_fwPath->m_picker->SetPath(wxString::FromUTF8(image + ".gone"));
    AnswerNext<HPTMessageDlg>(&message);
    hdktest::Click(Control(m_fwPath, ID_FWPATH_NEXT));
    hdktest::Pump(200);
    EXPECT_EQ(message, "File does not exist.");
    EXPECT_EQ(Current(), PAGE_FW_PATH);
    hdktest::Click(Control(m_fwPath, ID_FWPATH_BACK));
    EXPECT_EQ(Current(), PAGE_INIT_NETWORK);
    EXPECT_EQ(m_frame->GetHeaderTitle(), "Network Configuration");

    // The confirmation page checks the image again before anything is sent.
    ShowPage(PAGE_FW_PATH);
    PassFirmwarePage(image);
    ASSERT_EQ(Current(), PAGE_CONFIRM);
    hdktest::Click(Control(m_confirm, ID_CONFIRM_BACK));
    EXPECT_EQ(Current(), PAGE_FW_PATH);
    EXPECT_EQ(m_frame->GetHeaderTitle(), "Firmware Path");
    PassFirmwarePage(image);
    ASSERT_EQ(Current(), PAGE_CONFIRM);
    wxRemoveFile(wxString::FromUTF8(image));
    message.clear();
    AnswerNext<HPTMessageDlg>(&message);
    hdktest::Click(Control(m_confirm, ID_CONFIRM_NEXT));
    hdktest::Pump(200);
    EXPECT_EQ(message, "File does not exist.");
    EXPECT_EQ(Current(), PAGE_CONFIRM);
    EXPECT_TRUE(m_lan->Log("hdx310", "InitSystem").empty());

    // Cancel on either page abandons the chain: its device counts as uninitialised again.
    for (auto [page, cancel] : {std::pair<wxWindow*, int>{m_confirm, ID_CONFIRM_CANCEL},
                                std::pair<wxWindow*, int>{m_fwPath, ID_FWPATH_CANCEL}}) {
        ShowPage(page == m_confirm ? PAGE_CONFIRM : PAGE_FW_PATH);
        chain->m_status = NAS_ONLINE;
        hdktest::Click(Control(page, cancel));
        EXPECT_EQ(chain->m_status, NAS_UNINITIALIZED) << cancel;
        EXPECT_EQ(Current(), PAGE_TOPOLOGY) << cancel;
    }
}

TEST_F(OlderInstall, SeventyJoinsTheUploadAndEveryCompletionIsReported)
{
    // An image large enough that its upload still runs when the test reports 70.
    const std::string image = std::string(wxGetHomeDir().utf8_str()) + "/large.bin";
    {
        wxFFile file(wxString::FromUTF8(image), "wb");
        const std::string block(1 << 20, 'f');
        for (int k = 0; k < 16; ++k)
            file.Write(block.data(), block.size());
    }
    RemoveBackup("Large_ras.bin");
    StartOlder();
    ToInstallPage(image);
    m_network->GetDevice()->m_modelID = "Large"; // a backup of its own beside the other tests'

    // The device confirms the install over TCP and UDP alike.
    ASSERT_FALSE(m_lan->Control("hdx310", R"({"state": {"initsys_reply": "both"}})").IsNull());
    hdktest::AnswerEvery<wxGenericMessageDialog> boxes;
    hdktest::Click(Control(m_confirm, ID_CONFIRM_NEXT));
    ASSERT_TRUE(hdktest::WaitFor([&] { return m_install->HasWorker(); }, 20000));

    // 75 shows three marks and joins nothing; exactly 70 waits for the upload to end.
    auto marks = [&] {
        std::string shown;
        for (wxStaticBitmap* mark : m_install->m_marks)
            shown += mark->IsShown() ? '1' : '0';
        return shown;
    };
    m_install->OnTaskProgress(75);
    EXPECT_TRUE(m_install->HasWorker());
    EXPECT_EQ(marks(), "11100");
    m_install->OnTaskProgress(70);
    EXPECT_FALSE(m_install->HasWorker());
    EXPECT_EQ(marks(), "11100");

    // Both completions make the backup and the reboot message; the whole image arrived.
    ASSERT_TRUE(hdktest::WaitFor([&] { return boxes.m_seen.size() >= 2; }, 60000));
    hdktest::Pump(500);
    EXPECT_EQ(boxes.m_seen, std::vector<wxString>(2, "The device is going to reboot."));
    EXPECT_TRUE(SameBytes(m_device->ftpRoot + "/sysdisk/ras.bin", image));
    EXPECT_TRUE(SameBytes(HDK_BUILD_DIR "/Large_ras.bin", image));
    RemoveBackup("Large_ras.bin");
    EXPECT_EQ(marks(), "11111");
    EXPECT_TRUE(m_install->m_done->IsEnabled());

    // Done: the chain's device is rebooting.
    hdktest::Click(m_install->m_done);
    EXPECT_EQ(m_install->GetDevice()->m_status, NAS_REBOOTING);
    EXPECT_EQ(Current(), PAGE_TOPOLOGY);

    // Installing again starts from nothing: marks hidden, gauge 0, Done disabled.
    ASSERT_TRUE(m_lan->SetFault("hdx310", "tcp", "\"closed\""));
    wxString message;
    AnswerNext<HPTMessageDlg>(&message);
    m_install->StartInstall();
    EXPECT_EQ(message, "Connection timeout!");
    EXPECT_EQ(marks(), "00000");
    EXPECT_EQ(m_install->m_gauge->GetValue(), 0);
    EXPECT_FALSE(m_install->m_done->IsEnabled());
    wxRemoveFile(wxString::FromUTF8(image));
}

TEST_F(OlderInstall, StoppingAnUploadToASilentDeviceAnswersAtOnce)
{
    using Clock = std::chrono::steady_clock;
    auto storSent = [&] {
        for (const hdktest::SimJson& entry : m_lan->Log("hdx310", "ftp_command"))
            if (entry["command"].Str() == "STOR")
                return true;
        return false;
    };
    StartOlder();

    // The tool pack: Cancel while the device leaves STOR unanswered.
    Enter();
    ASSERT_TRUE(m_lan->SetFault("hdx310", "ftp_silent", "[\"STOR\"]"));
    hdktest::Click(Control(m_network, ID_INITNET_NEXT));
    ASSERT_TRUE(hdktest::WaitFor(storSent, 15000));
    hdktest::Pump(300);
    Clock::time_point start = Clock::now();
    hdktest::Click(Control(m_network, ID_INITNET_CANCEL));
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(1500));
    EXPECT_EQ(Current(), PAGE_TOPOLOGY);

    // The firmware image: a failure exit while the device is silent.
    ASSERT_TRUE(m_lan->ClearFaults("hdx310"));
    ASSERT_TRUE(m_lan->SetPort80("hdx310", "closed"));
    ToInstallPage(FIRMWARE);
    ASSERT_TRUE(m_lan->SetFault("hdx310", "ftp_silent", "[\"STOR\"]"));
    hdktest::Click(Control(m_confirm, ID_CONFIRM_NEXT));
    ASSERT_TRUE(hdktest::WaitFor(
        [&] {
            const auto log = m_lan->Log("hdx310", "ftp_command");
            return !log.empty() && log.back()["command"].Str() == "STOR" &&
                   log.back()["arg"].Str() == "ras.bin";
        },
        15000));
    hdktest::Pump(300);
    ASSERT_TRUE(m_install->HasWorker());
    wxString message;
    AnswerNext<HPTMessageDlg>(&message);
    start = Clock::now();
    m_install->OnConnectionTimeout();
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(1500));
    EXPECT_EQ(message, "Connection timeout!");
    EXPECT_FALSE(m_install->HasWorker());
}

TEST_F(OlderInstall, ALargeImageIsBackedUpWhileThePageKeepsHandlingEvents)
{
    RemoveBackup("Sparse_ras.bin");
    StartOlder();
    // A 2 GiB image, sparse but for its first and last bytes.
    const std::string image = std::string(wxGetHomeDir().utf8_str()) + "/large.bin";
    const off_t size = off_t(2) << 30;
    {
        const int fd = open(image.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(4, pwrite(fd, "HEAD", 4, 0));
        ASSERT_EQ(4, pwrite(fd, "TAIL", 4, size - 4));
        close(fd);
    }
    Device()->m_modelID = "Sparse"; // a backup of its own beside the other tests'
    m_install->SetDevice(Device(), wxString::FromUTF8(image));
    m_install->m_done->Disable(); // as the install keeps it until the end
    wxString reboot;
    AnswerNext<wxGenericMessageDialog>(&reboot, 60000);
    // A timer stands for the window's events: none may wait long while the copy runs.
    hdktest::LoopWatch ticks(20);
    const auto start = std::chrono::steady_clock::now();
    m_install->OnTaskProgress(100);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));
    EXPECT_FALSE(m_install->m_done->IsEnabled()); // completion shows when the copy is done
    ASSERT_TRUE(hdktest::WaitFor([&] { return !reboot.empty(); }, 60000));
    ticks.Stop();
    EXPECT_GT(ticks.Ticks(), 2);
    EXPECT_LT(ticks.LongestGapMs(), 500);
    EXPECT_EQ(reboot, "The device is going to reboot.");
    EXPECT_TRUE(m_install->m_done->IsEnabled());

    const std::string backup = HDK_BUILD_DIR "/Sparse_ras.bin";
    struct stat st;
    ASSERT_EQ(0, stat(backup.c_str(), &st));
    EXPECT_EQ(size, st.st_size);
    EXPECT_LT(st.st_blocks * 512, 16 << 20); // the holes stayed holes
    char head[4] = {}, tail[4] = {};
    const int fd = open(backup.c_str(), O_RDONLY);
    EXPECT_EQ(4, pread(fd, head, 4, 0));
    EXPECT_EQ(4, pread(fd, tail, 4, size - 4));
    close(fd);
    EXPECT_EQ(std::string(head, 4), "HEAD");
    EXPECT_EQ(std::string(tail, 4), "TAIL");
    RemoveBackup("Sparse_ras.bin");
    std::remove(image.c_str());
}

// The backup is written as the program's own files are: a link standing at its name is
// replaced, never written through, and a copy that is stopped leaves the earlier backup
// whole and nothing beside it.
TEST(OlderInstallParts, TheBackupNeverWritesThroughALinkAndAStoppedCopyKeepsTheLastOne)
{
    const std::string dir = hdktest::MakeTempDir("backup");
    const std::string image = dir + "/image.bin", target = dir + "/HDX310_ras.bin";
    const std::string firmware = hdktest::PatternBytes(3 << 20, 7) + std::string(2 << 20, '\0');
    hdktest::WriteFile(image, firmware);
    hdktest::WriteFile(dir + "/victim", "the user's own");
    ASSERT_EQ(0, symlink((dir + "/victim").c_str(), target.c_str()));
    std::atomic<bool> stop{false};
    EXPECT_TRUE(FirmwareBackup::Copy(image, target, stop));
    EXPECT_TRUE(hdktest::ReadFile(dir + "/victim") == "the user's own");
    struct stat st;
    ASSERT_EQ(0, lstat(target.c_str(), &st));
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_TRUE(hdktest::ReadFile(target) == firmware);

    hdktest::WriteFile(image, "another image");
    stop = true;
    EXPECT_FALSE(FirmwareBackup::Copy(image, target, stop));
    EXPECT_TRUE(hdktest::ReadFile(target) == firmware);
    std::filesystem::remove(dir + "/victim");
    std::filesystem::remove(image);
    std::filesystem::remove(target);
    EXPECT_TRUE(std::filesystem::is_empty(dir));
    std::filesystem::remove_all(dir);
}

TEST(OlderInstallParts, BackupNamesKeepOnlySafeCharacters)
{
    const struct
    {
        const char* model;
        const char* name;
    } cases[] = {
        {"HDX310", "HDX310_ras.bin"},
        {"HDX-330 MAX", "HDX-330 MAX_ras.bin"},
        {"../../etc/x", "______etc_x_ras.bin"},
        {"a\nb\tc\x7f", "a_b_c__ras.bin"},
        {"..", "___ras.bin"},
        {"", "device_ras.bin"},
    };
    for (const auto& c : cases) {
        const wxString name = HPTInstallDlg::BackupFileName(wxString::FromUTF8(c.model));
        EXPECT_EQ(name, c.name) << c.model;
        EXPECT_EQ(name.find('/'), wxString::npos);
    }
}

TEST(OlderInstallParts, UploadMarksRunFromThirtyToSixty)
{
    // 2500 bytes go as 1024, 1024 and 452; an empty image counts as sent.
    EXPECT_EQ(HPTInstallDlg::UploadPercent(0, 2500), 30);
    EXPECT_EQ(HPTInstallDlg::UploadPercent(1024, 2500), 42);
    EXPECT_EQ(HPTInstallDlg::UploadPercent(2048, 2500), 54);
    EXPECT_EQ(HPTInstallDlg::UploadPercent(2500, 2500), 60);
    EXPECT_EQ(HPTInstallDlg::UploadPercent(0, 0), 60);
}

TEST(OlderInstallParts, AMissingOrUnreadableLocalFileFailsBeforeAnyConnection)
{
    // Nothing listens on the loopback's FTP port here: had it tried, it would say "no connection".
    for (const char* path : {"/nonexistent/firmware.bin", "/tmp"}) {
        DeviceFileUpload upload("127.0.0.1", path, "/sysdisk", "ras.bin");
        EXPECT_EQ(upload.Run(), DeviceFileUpload::UPLOAD_LOCAL_FILE) << path;
    }
    EXPECT_EQ(DeviceFileUpload("127.0.0.1", FIRMWARE, "", "ras.bin").Run(),
              DeviceFileUpload::UPLOAD_NO_CONNECTION);
}

TEST_F(OlderInstall, NetworkSettingsAreCheckedInTheirModeOneFaultAtATime)
{
    Start();
    HPTInitNetworkDlg* page = m_frame->m_initNetworkDlg;
    wxCommandEvent click;
    enum Mode { DHCP_AUTO, STATIC_IP, DHCP_STATIC_DNS };
    const struct
    {
        Mode mode;
        const char* ip;
        const char* mask;
        const char* gateway;
        const char* dns1;
        const char* dns2;
        const char* message;
    } cases[] = {
        {DHCP_AUTO, "", "", "", "", "", ""},
        {STATIC_IP, "", "255.255.255.0", "10.77.0.254", "", "", "Please enter IP address."},
        {STATIC_IP, "10.77.0", "255.255.255.0", "10.77.0.254", "", "",
         "Incorrect IP address setting."},
        {STATIC_IP, "10.77.0.50", "", "10.77.0.254", "", "", "Please enter Subnet Mask."},
        {STATIC_IP, "10.77.0.50", "255.255.255.0", "", "", "", "Please enter Gateway address."},
        {STATIC_IP, "10.77.0.50", "255.255.255.0", "10.77.0.x", "", "",
         "Incorrect Gateway setting."},
        {STATIC_IP, "10.77.0.50", "255.255.255.0", "10.78.0.254", "", "",
         "Incorrect Gateway setting."},
        {STATIC_IP, "10.77.0.50", "255.255.255.0", "10.77.0.254", "", "bad", ""},
        {DHCP_STATIC_DNS, "", "", "", "", "", "Please enter Primary DNS."},
        {DHCP_STATIC_DNS, "", "", "", "8.8.8.300", "", "Incorrect Primary DNS setting."},
        {DHCP_STATIC_DNS, "", "", "", "8.8.8.8", "bad", ""},
    };
    for (const auto& c : cases) {
        page->OnRadioDHCP(click);
        page->OnRadioDynamicDNS(click);
        if (c.mode == STATIC_IP)
            page->OnRadioStaticIP(click);
        if (c.mode == DHCP_STATIC_DNS)
            page->OnRadioStaticDNS(click);
        page->m_ip->SetValue(c.ip);
        page->m_mask->SetValue(c.mask);
        page->m_gateway->SetValue(c.gateway);
        page->m_dns1->SetValue(c.dns1);
        page->m_dns2->SetValue(c.dns2);
        wxString message;
        if (*c.message)
            AnswerNext<HPTMessageDlg>(&message, 5000);
        EXPECT_EQ(page->ValidateSettings(), *c.message == 0) << c.message;
        EXPECT_EQ(message, c.message);
    }

    // DHCP after Static IP keeps the DNS fields open and Static DNS chosen; only Dynamic DNS
    // becomes selectable again.
    page->OnRadioStaticIP(click);
    EXPECT_FALSE(page->m_dynamicDNS->IsEnabled());
    page->OnRadioDHCP(click);
    EXPECT_FALSE(page->m_ip->IsEnabled());
    EXPECT_TRUE(page->m_dns1->IsEnabled());
    EXPECT_TRUE(page->m_staticDNS->GetValue());
    EXPECT_TRUE(page->m_dynamicDNS->IsEnabled());
    page->OnRadioDynamicDNS(click);
    EXPECT_FALSE(page->m_dns1->IsEnabled());
    EXPECT_FALSE(page->m_dns2->IsEnabled());

    // Without a device nothing is sent and nothing waits.
    page->SetDevice(nullptr);
    hdktest::Click(page->FindWindow(ID_INITNET_NEXT));
    EXPECT_EQ(page->AwaitedTask(), "");
    hdktest::Click(page->FindWindow(ID_INITNET_CANCEL));
    EXPECT_EQ(Current(), PAGE_TOPOLOGY);
}
