// The network picture page, the device page and the login pop-ups, in the running program
// against the simulated LAN (or with device records filled by hand where that shows more).
#include <gtest/gtest.h>

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/ffile.h>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "AppFixture.h"
#include "HDKGauge.h"
#include "HDKMainDlg.h"
#include "HDKPopWinLogin.h"
#include "HDKPopWinLoginAuth.h"
#include "HDKPopWinWarning.h"
#include "HDKTopologyDlg.h"
#include "LoopWatch.h"
#include "Pictures.h"

using namespace hdktest;

namespace {

wxColour PixelAt(const wxImage& shot, int x, int y)
{
    return wxColour(shot.GetRed(x, y), shot.GetGreen(x, y), shot.GetBlue(x, y));
}

class Pages : public AppFixture
{
protected:
    void Start(const std::string& scenario = "", const wxString& config = "")
    {
        AppFixture::Start(scenario, config);
        if (m_frame) {
            m_topology = m_frame->m_topologyDlg;
            m_main = m_frame->m_mainDlg;
        }
    }

    const HDKTopologyDlg::SlotRow& Wired() const { return m_topology->Row(HDKTopologyDlg::WIRED); }
    const HDKTopologyDlg::SlotRow& Wireless() const
    {
        return m_topology->Row(HDKTopologyDlg::WIRELESS);
    }

    std::vector<wxString> WiredLabels()
    {
        std::vector<wxString> labels;
        for (int k = 0; k < HDKTopologyDlg::SLOTS; ++k)
            if (Wired().buttons[k]->IsShown())
                labels.push_back(Wired().buttons[k]->GetLabel());
        return labels;
    }

    HDKTopologyDlg* m_topology = nullptr;
    HDKMainDlg* m_main = nullptr;
};

// A LAN with more wired devices than a row has slots, and one wireless device.
std::string WriteCrowdedScenario()
{
    const std::string path = std::string(wxGetHomeDir().utf8_str()) + "/crowded.json";
    std::string json = "{\"lan\": {\"subnet\": \"10.77.0\"}, \"devices\": [";
    const char* models[] = {"HDX-330", "HDX-4400", "HDX-4401", "HDX430", "NAS-460", "StoreCube"};
    for (int i = 0; i < 6; ++i) {
        json += "{\"name\": \"d" + std::to_string(i) + "\", \"model\": \"" + models[i] +
                "\", \"hostname\": \"" +
                (i == 2 ? std::string("WarehouseStore") : "Store" + std::to_string(i)) + "\"},";
    }
    json += "{\"name\": \"air\", \"model\": \"NAS-W220\", \"wireless\": true, \"hostname\": "
            "\"AirNAS\"}]}";
    wxFFile(wxString::FromUTF8(path), "w").Write(wxString::FromUTF8(json));
    return path;
}

} // namespace

TEST_F(Pages, DiscoveryFillsBothRowsWithLabelsTooltipsAndStatusBars)
{
    Start("default");
    // Three wired devices (one older model, one uninitialised, one online) and a two-port
    // wireless device.
    ASSERT_TRUE(WaitForDevices(3, 1)) << Controller().m_wiredDevices.size();
    ASSERT_TRUE(hdktest::WaitFor([&] { return Wireless().buttons[0]->IsShown(); }, 5000));
    EXPECT_EQ(Wired().pageCount, 1);
    EXPECT_FALSE(Wired().next->IsShown());
    EXPECT_FALSE(Wired().prev->IsShown());
    EXPECT_FALSE(Wired().buttons[3]->IsShown());

    // "DuoWireless" has 11 characters: shortened; "OfficeNAS" has 9: whole.
    EXPECT_EQ(Wireless().buttons[0]->GetLabel(), "DuoWirel...");
    std::vector<wxString> labels = WiredLabels();
    EXPECT_NE(std::find(labels.begin(), labels.end(), "OfficeNAS"), labels.end());

    for (int k = 0; k < 3; ++k) {
        NAS* record = Wired().devices[k];
        ASSERT_NE(record, nullptr);
        wxString info;
        record->GetInfoText(info);
        EXPECT_EQ(Wired().buttons[k]->GetToolTipText(), info);
        EXPECT_NE(info.Find("Hostname:" + record->GetHostname() + "\n"), wxNOT_FOUND) << info;
    }
    wxString duoInfo = Wireless().buttons[0]->GetToolTipText();
    EXPECT_NE(duoInfo.Find("IP 1:"), wxNOT_FOUND) << duoInfo;
    EXPECT_NE(duoInfo.Find("IP 2:"), wxNOT_FOUND) << duoInfo;
    EXPECT_NE(duoInfo.Find("Model ID:NAS-W220"), wxNOT_FOUND) << duoInfo;

    // Status bars: green for the online devices, red for the uninitialised one.
    m_topology->Refresh();
    hdktest::Pump(300);
    const wxImage shot = hdktest::Grab(m_topology);
    for (int k = 0; k < 3; ++k) {
        const NAS* record = Wired().devices[k];
        const wxColour bar = PixelAt(shot, 233 + 110 * k + 44, 135);
        EXPECT_EQ(bar, HDKTopologyDlg::GetStatusColour(record->m_status)) << record->GetHostname();
        EXPECT_EQ(bar,
                  record->m_status == NAS_ONLINE ? wxColour(58, 160, 4) : wxColour(195, 51, 51));
    }
    // The row labels end before the first slot: no text pixel in the columns next to it.
    for (int top : {98, 305})
        for (int y = top; y < top + 16; ++y)
            for (int x = 228; x < 233; ++x) {
                const wxColour c = PixelAt(shot, x, y);
                EXPECT_GT(c.Red() + c.Green() + c.Blue(), 3 * 170)
                    << "label pixel at " << x << "," << y;
            }
    hdktest::Screenshot(m_frame, "topology_default");
}

TEST_F(Pages, PagingRefreshAndStableSlots)
{
    Start(WriteCrowdedScenario());
    ASSERT_TRUE(WaitForDevices(6, 1));
    hdktest::Pump(300);
    EXPECT_EQ(Wired().pageCount, 2);
    EXPECT_TRUE(Wired().next->IsShown());
    EXPECT_FALSE(Wired().prev->IsShown());
    EXPECT_FALSE(Wireless().next->IsShown());
    const std::vector<wxString> firstPage = WiredLabels();
    ASSERT_EQ(firstPage.size(), 4u);
    for (const wxString& label : firstPage)
        EXPECT_LE(label.length(), 11u) << label;

    hdktest::Click(Wired().next);
    EXPECT_EQ(Wired().page, 1);
    const std::vector<wxString> secondPage = WiredLabels();
    EXPECT_EQ(secondPage.size(), 2u);
    EXPECT_TRUE(Wired().buttons[0]->IsShown());
    EXPECT_FALSE(Wired().buttons[2]->IsShown());
    EXPECT_TRUE(Wired().prev->IsShown());
    EXPECT_FALSE(Wired().next->IsShown());
    hdktest::Click(Wired().next); // already on the last page
    EXPECT_EQ(Wired().page, 1);
    hdktest::Screenshot(m_frame, "topology_page2");

    // Refresh on page 1: back to page 0 and no arrows at once; the slots keep the page-1
    // devices until the first reply comes in.
    const size_t discoversBefore = m_lan->Log("d0", "Discover").size();
    hdktest::Click(m_topology->GetRefreshButton());
    EXPECT_EQ(Wired().page, 0);
    EXPECT_FALSE(Wired().prev->IsShown());
    EXPECT_FALSE(Wired().next->IsShown());
    EXPECT_TRUE(m_topology->GetRefreshButton()->IsEnabled());
    EXPECT_EQ(WiredLabels(), secondPage);
    ASSERT_FALSE(m_lan->WaitFor("d0", "Discover", 5).IsNull());
    ASSERT_TRUE(hdktest::WaitFor(
        [&] { return m_lan->Log("d0", "Discover").size() > discoversBefore; }, 5000));

    // Devices answer in any order; each keeps its slot.
    ASSERT_TRUE(hdktest::WaitFor(
        [&] {
            for (NAS* record : Controller().m_wiredDevices)
                if (record->m_status != NAS_ONLINE)
                    return false;
            return WiredLabels().size() == 4;
        },
        20000));
    EXPECT_EQ(WiredLabels(), firstPage);
    EXPECT_TRUE(Wired().next->IsShown());
}

TEST_F(Pages, ABurstOfRepliesFromOneHostLeavesThePictureAnswering)
{
    const std::string path = std::string(wxGetHomeDir().utf8_str()) + "/burst.json";
    wxFFile(wxString::FromUTF8(path), "w").Write(R"({"devices": [{"name": "one", "hostname": "One"},
                               {"name": "flood", "hostname": "Flood"}]})");
    Start(path);
    ASSERT_TRUE(WaitForDevices(2, 0));
    const size_t everyone = 2002;
    const auto allAnswered = [&] {
        if (Controller().m_wiredDevices.size() < everyone)
            return false;
        for (NAS* record : Controller().m_wiredDevices)
            if (record->m_status == NAS_DOWN)
                return false;
        return true;
    };

    // Now the second host answers a discovery with 2,000 replies, each for a device of its
    // own, before its own reply.
    ASSERT_TRUE(m_lan->SetFault("flood", "flood", "2000"));
    LoopWatch watch;
    hdktest::Click(m_topology->GetRefreshButton());
    // Once the two hosts were tested (clicks made during a test are dropped), a click on the
    // row's next arrow is answered while the replies are still being handled.
    ASSERT_TRUE(hdktest::WaitFor(
        [&] { return Wired().next->IsShown() && FindByHost("One")->m_status != NAS_DOWN; }, 10000));
    ASSERT_TRUE(ClickOnScreen(Wired().next, 2000));
    EXPECT_TRUE(hdktest::WaitFor([&] { return Wired().page == 1; }, 2000));
    EXPECT_FALSE(allAnswered());
    ASSERT_TRUE(hdktest::WaitFor(allAnswered, 60000)) << Controller().m_wiredDevices.size();
    EXPECT_LT(watch.LongestGapMs(), 1000);

    // Every device the host spoke for is listed, and the picture pages through them to the
    // last ones it named.
    EXPECT_EQ(Wired().pageCount, int(everyone + 3) / 4);
    EXPECT_EQ(Wired().page, 1);
    for (int k = 0; k < Wired().pageCount && Wired().next->IsShown(); ++k)
        hdktest::Click(Wired().next);
    EXPECT_EQ(Wired().page, Wired().pageCount - 1);
    EXPECT_EQ(WiredLabels(), (std::vector<wxString>{"flood1998", "flood1999"}));
    Shot("topology_burst");
}

TEST_F(Pages, DiscoveryComesBackAfterALinkFlap)
{
    Start("default");
    ASSERT_TRUE(WaitForDevices(3, 1));
    const std::string pc = m_lan->Adapters()[0].name;
    ASSERT_EQ(0, std::system(("ip link set " + pc + " down").c_str()));
    hdktest::Click(m_topology->GetRefreshButton()); // the adapter has no address now
    hdktest::Pump(300);
    EXPECT_TRUE(Controller().m_udpSockets.empty());

    ASSERT_EQ(0, std::system(("ip link set " + pc + " up && for i in $(seq 50); do ip link show " +
                              pc + " | grep -q LOWER_UP && break; sleep 0.1; done")
                                 .c_str()));
    // Frames through a bridge port that just came up are dropped until it forwards.
    const std::string settling =
        "bridge -n " + m_lan->Prefix() + "-br link show | grep -qv 'state forwarding'";
    ASSERT_TRUE(hdktest::WaitFor([&] { return std::system(settling.c_str()) != 0; }, 20000));
    NAS* office = FindByHost("OfficeNAS");
    ASSERT_NE(office, nullptr);
    office->m_status = NAS_DOWN;
    const size_t heard = m_lan->Log("office", "Discover").size();
    // A request sent while the link still settles may be lost: asked again, as a user would.
    bool answered = false;
    for (int attempt = 0; attempt < 3 && !answered; ++attempt) {
        hdktest::Click(m_topology->GetRefreshButton());
        answered = hdktest::WaitFor([&] { return office->m_status == NAS_ONLINE; }, 5000);
    }
    EXPECT_TRUE(answered);
    EXPECT_GT(m_lan->Log("office", "Discover").size(), heard);
    EXPECT_EQ(1u, Controller().m_udpSockets.size());
}

TEST_F(Pages, SilentDeviceTurnsRedOnTheNextDiscovery)
{
    Start("default");
    ASSERT_TRUE(WaitForDevices(3, 1));
    NAS* office = FindByHost("OfficeNAS");
    ASSERT_NE(office, nullptr);
    ASSERT_TRUE(m_lan->SetFault("office", "no_reply", "true"));
    hdktest::Click(m_topology->GetRefreshButton());
    NAS* old = FindByHost("HDX330");
    ASSERT_NE(old, nullptr);
    ASSERT_TRUE(hdktest::WaitFor([&] { return old->m_status == NAS_ONLINE; }, 20000));
    hdktest::Pump(300);
    EXPECT_EQ(office->m_status, NAS_DOWN);
    int slot = -1;
    for (int k = 0; k < 4; ++k)
        if (Wired().devices[k] == office)
            slot = k;
    ASSERT_GE(slot, 0);
    m_topology->Refresh();
    hdktest::Pump(200);
    EXPECT_EQ(PixelAt(hdktest::Grab(m_topology), 233 + 110 * slot + 44, 135),
              wxColour(195, 51, 51));
}

TEST_F(Pages, ClickSelectsTheDeviceAndOpensItsPage)
{
    Start("default");
    ASSERT_TRUE(WaitForDevices(3, 1));
    hdktest::Pump(200);

    struct Case
    {
        const char* host;
        const char* shot;
        bool older;
        bool wireless;
        const char* capacity; // empty for older models
    } cases[] = {
        {"OfficeNAS", "device_newer_wired", false, false, "0.02 / 931.51 GB"},
        {"DuoWireless", "device_newer_wireless", false, true, "0.00 / 931.51 GB"},
        {"HDX330", "device_older", true, false, ""},
        {"NAS460", "device_uninitialised", false, false, "0.00 / 0.00 GB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host);
        ShowPage(PAGE_TOPOLOGY);
        ASSERT_TRUE(WaitForDevices(3, 1));
        ASSERT_TRUE(hdktest::WaitFor(
            [&] {
                NAS* r = FindByHost(c.host);
                return r && r->m_status != NAS_DOWN &&
                       (c.wireless ? Wireless().buttons[0]->IsShown() : true);
            },
            20000));
        hdktest::Pump(200);
        NAS* record = FindByHost(c.host);
        wxButton* slotButton = nullptr;
        for (int k = 0; k < 4; ++k) {
            if (c.wireless && Wireless().devices[k] == record)
                slotButton = Wireless().buttons[k];
            if (!c.wireless && Wired().devices[k] == record)
                slotButton = Wired().buttons[k];
        }
        ASSERT_NE(slotButton, nullptr);
        hdktest::Click(slotButton);
        hdktest::Pump(300);

        // The selected record is the map's own record, and it is saved.
        EXPECT_EQ(Controller().m_selected, record);
        EXPECT_EQ(m_frame->m_notebook->GetCurrentPageId(), PAGE_MAIN);
        wxString savedMAC;
        m_app->GetConfig()->Read("/Selected/MAC1", &savedMAC);
        EXPECT_EQ(savedMAC, record->GetMAC1Text());

        EXPECT_EQ(m_main->GetXFerryButton()->IsShown(), !c.older);
        EXPECT_EQ(m_main->GetWizardButton()->IsShown(), !c.older);
        EXPECT_EQ(m_main->GetConfigButton()->IsShown(), !c.wireless);
        EXPECT_TRUE(m_main->GetDriveButton()->IsShown());
        EXPECT_TRUE(m_main->GetXFerryButton()->IsEnabled());
        EXPECT_EQ(m_main->GetDriveButton()->GetPosition(),
                  c.older ? wxPoint(261, 63) : wxPoint(261, 158));
        EXPECT_EQ(m_main->GetConfigButton()->GetPosition(),
                  c.older ? wxPoint(261, 288) : wxPoint(506, 315));
        EXPECT_EQ(m_main->GetGauge()->IsShown(), !c.older);
        if (!c.older) {
            EXPECT_EQ(m_main->GetCapacityText(), c.capacity);
        }
        EXPECT_FALSE(m_main->GetTimer().IsRunning());
        hdktest::Screenshot(m_frame, c.shot);
    }
}

// Where every function button stands: two columns for the newer models (no configuration
// button for a wireless one), one column for the older ones; each layout after the other.
TEST_F(Pages, FunctionButtonsStandInTheLayoutOfTheModel)
{
    Start();
    const wxPoint hidden = wxDefaultPosition;
    // xFerry, media, drive, directory, manage, wizard, configuration.
    const std::vector<wxPoint> twoColumns = {{261, 63},  {506, 63},  {261, 158}, {506, 158},
                                             {261, 242}, {506, 242}, {506, 315}};
    std::vector<wxPoint> twoColumnsWireless = twoColumns;
    twoColumnsWireless.back() = hidden;
    const std::vector<wxPoint> oneColumn = {hidden,     hidden, {261, 63}, {261, 138},
                                            {261, 213}, hidden, {261, 288}};
    const struct
    {
        const char* model;
        bool wireless;
        const std::vector<wxPoint>& places;
    } cases[] = {
        {"HDX430", false, twoColumns},
        {"HDX-330", false, oneColumn},
        {"NAS-W220", true, twoColumnsWireless},
        {"StoreCube", true, oneColumn},
    };
    NAS record;
    Controller().SetSelected(&record);
    ShowPage(PAGE_MAIN);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.model);
        record.m_modelID = c.model;
        record.m_isWireless = c.wireless;
        m_main->LayoutButtons();
        const wxBitmapButton* buttons[] = {
            m_main->GetXFerryButton(),    m_main->GetMediaButton(),  m_main->GetDriveButton(),
            m_main->GetDirectoryButton(), m_main->GetManageButton(), m_main->GetWizardButton(),
            m_main->GetConfigButton(),
        };
        for (size_t k = 0; k < c.places.size(); ++k) {
            SCOPED_TRACE(k);
            EXPECT_EQ(buttons[k]->IsShown(), c.places[k] != hidden);
            if (c.places[k] != hidden) {
                EXPECT_EQ(buttons[k]->GetPosition(), c.places[k]);
            }
        }
    }
    End();
}

TEST_F(Pages, DeviceWithoutDetailsIsShownDownAfterThirtyTicks)
{
    // A saved device that does not answer at start-up.
    hdktest::SimLan probe("default");
    ASSERT_TRUE(probe.IsUp()) << probe.Error();
    const hdktest::SimDevice* office = probe.Find("office");
    ASSERT_NE(office, nullptr);
    ASSERT_TRUE(probe.SetFault("office", "no_reply", "true"));
    Start("", "[Selected]\nMAC1=" + wxString(office->mac) + "\nModelID=HDX430\n");
    ShowPage(PAGE_MAIN);
    ASSERT_EQ(m_frame->m_notebook->GetCurrentPageId(), PAGE_MAIN);
    ASSERT_TRUE(Controller().m_selected->GetHostname().empty());
    EXPECT_TRUE(m_main->GetTimer().IsRunning()); // the loading paint started the wait
    EXPECT_EQ(m_main->GetCapacityText(), "0.00 / 0.00 GB");
    hdktest::Screenshot(m_frame, "device_loading");

    m_main->GetTimer().Stop(); // from here on only our ticks count
    for (int tick = 1; tick <= 30; ++tick)
        hdktest::Tick(m_main->GetTimer());
    EXPECT_FALSE(m_main->IsDown());
    EXPECT_TRUE(m_main->GetDriveButton()->IsEnabled());
    hdktest::Tick(m_main->GetTimer());
    EXPECT_TRUE(m_main->IsDown());
    hdktest::Pump(300);
    for (wxBitmapButton* button :
         {m_main->GetXFerryButton(), m_main->GetMediaButton(), m_main->GetDriveButton(),
          m_main->GetDirectoryButton(), m_main->GetManageButton(), m_main->GetWizardButton(),
          m_main->GetConfigButton()})
        EXPECT_FALSE(button->IsEnabled());
    EXPECT_TRUE(m_main->GetDiscoveryButton()->IsEnabled());
    hdktest::Screenshot(m_frame, "device_down");

    // Coming back to the page starts over.
    ShowPage(PAGE_TOPOLOGY);
    ShowPage(PAGE_MAIN);
    EXPECT_FALSE(m_main->IsDown());
    EXPECT_EQ(m_main->GetTicks(), 0);
    EXPECT_TRUE(m_main->GetDriveButton()->IsEnabled());
}

TEST_F(Pages, CapacityNeverLeavesTheGaugeRange)
{
    Start();
    NAS& selected = *Controller().m_selected;
    selected.m_hostname = "Sizes";
    selected.SetModelID("HDX430");
    struct Case
    {
        const char* total;
        const char* used;
        int gauge;
        const char* text;
    } cases[] = {
        {"2097152", "1048576", 50, "1.00 / 2.00 GB"},
        {"524288", "262144", 0, "0.25 / 0.50 GB"}, // below 1 GB: no gauge
        {"0", "0", 0, "0.00 / 0.00 GB"},
        {"abc", "12", 0, "0.00 / 0.00 GB"},
        // Device faults: a used size above the total shows full, the rest counts as 0.
        {"2097152", "4194304", 100, "2.00 / 2.00 GB"},
        {"2097152", "-1048576", 0, "0.00 / 2.00 GB"},
        {"-2097152", "1048576", 0, "0.00 / 0.00 GB"},
        {"nan", "1048576", 0, "0.00 / 0.00 GB"},
        {"2097152", "inf", 0, "0.00 / 2.00 GB"},
        {"1e400", "1048576", 0, "0.00 / 0.00 GB"},
        {"1e30", "1048576", 0, nullptr},                   // a total far beyond an int
        {"2097152 kB", "1048576kB", 50, "1.00 / 2.00 GB"}, // a leading number is taken
    };
    ShowPage(PAGE_MAIN);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.total) + " / " + c.used);
        selected.SetTotalVolSize(c.total);
        selected.SetTotalUsedSize(c.used);
        m_main->Refresh();
        hdktest::Pump(150); // an assert in the paint (gauge out of range) fails the test
        EXPECT_EQ(m_main->GetGauge()->GetValue(), c.gauge);
        if (c.text) {
            EXPECT_EQ(m_main->GetCapacityText(), c.text);
        }
    }
    // Any status but online: the red status text beside the trouble picture.
    selected.m_status = NAS_UNREACHABLE;
    hdktest::Screenshot(m_frame, "device_unreachable");
}

TEST_F(Pages, LoginPopupFlagsAndValidation)
{
    Start();
    wxString warning;

    // 0x13: the remembered user shown but locked, no check boxes, an empty password refused.
    {
        wxString user = "admin", password;
        bool remember = true;
        HDKPopWinLogin login(m_frame, "HDX430 Login", 0x13, &user, &password, &remember, nullptr);
        OnNext<HDKPopWinLogin>([&](HDKPopWinLogin* d) {
            EXPECT_EQ(d->GetUserField()->GetValue(), "admin");
            EXPECT_FALSE(d->GetUserField()->IsEnabled());
            EXPECT_FALSE(d->GetRememberBox()->IsShown());
            EXPECT_FALSE(d->GetGuestBox()->IsShown());
            hdktest::Pump(200);
            hdktest::Screenshot(d, "login_0x13");
            AnswerWarning(&warning);
            hdktest::Click(d->GetLoginButton());
            EXPECT_EQ(warning, "Please enter password.");
            EXPECT_TRUE(d->IsModal());
            d->GetPasswordField()->SetValue("s3cret");
            hdktest::Click(d->GetLoginButton());
        });
        EXPECT_EQ(login.ShowModal(), 0);
        EXPECT_EQ(user, "admin");
        EXPECT_EQ(password, "s3cret");
        EXPECT_TRUE(remember);
    }

    // 0x111 without "Remember Me": stored texts are not shown; an empty user is refused.
    {
        wxString user = "stored", password = "storedpw";
        bool remember = false;
        HDKPopWinLogin login(m_frame, "HDX430 Web Login", 0x111, &user, &password, &remember,
                             nullptr);
        OnNext<HDKPopWinLogin>([&](HDKPopWinLogin* d) {
            EXPECT_TRUE(d->GetUserField()->GetValue().empty());
            EXPECT_TRUE(d->GetPasswordField()->GetValue().empty());
            EXPECT_TRUE(d->GetRememberBox()->IsShown());
            EXPECT_FALSE(d->GetGuestBox()->IsShown());
            AnswerWarning(&warning);
            hdktest::Click(d->GetLoginButton());
            EXPECT_EQ(warning, "Please enter username.");
            hdktest::PressKey(d->GetUserField(), WXK_ESCAPE);
        });
        EXPECT_EQ(login.ShowModal(), 1);
        EXPECT_EQ(user, "stored"); // nothing written on cancel
        EXPECT_FALSE(remember);
    }

    // 0x1111 with "Guest": no field is checked and the fields' texts are written out.
    {
        wxString user, password;
        bool remember = false, guest = false;
        HDKPopWinLogin login(m_frame, "HDX430 Login", 0x1111, &user, &password, &remember, &guest);
        OnNext<HDKPopWinLogin>([&](HDKPopWinLogin* d) {
            d->GetUserField()->SetValue("bob");
            d->GetGuestBox()->SetValue(true);
            wxCommandEvent tick(wxEVT_CHECKBOX, ID_LOGIN_GUEST);
            tick.SetInt(1);
            d->GetEventHandler()->ProcessEvent(tick);
            EXPECT_FALSE(d->GetUserField()->IsEnabled());
            EXPECT_FALSE(d->GetPasswordField()->IsEnabled());
            hdktest::Pump(200);
            hdktest::Screenshot(d, "login_0x1111_guest");
            hdktest::Click(d->GetLoginButton());
        });
        EXPECT_EQ(login.ShowModal(), 0);
        EXPECT_EQ(user, "bob");
        EXPECT_TRUE(password.empty());
        EXPECT_TRUE(guest);
    }

    // Close and cancel end with 1 and write nothing.
    for (int which = 0; which < 2; ++which) {
        wxString user = "kept";
        bool remember = true;
        HDKPopWinLogin login(m_frame, "Login", 0x111, &user, nullptr, &remember, nullptr);
        OnNext<HDKPopWinLogin>([&](HDKPopWinLogin* d) {
            d->GetUserField()->SetValue("typed");
            hdktest::Click(which == 0 ? d->GetCloseButton() : d->GetCancelButton());
        });
        EXPECT_EQ(login.ShowModal(), 1);
        EXPECT_EQ(user, "kept");
    }
}

// Each show bit shows its control and draws its label; each lock bit disables only its own
// control; forcing or ticking Guest locks both fields.
TEST_F(Pages, LoginPopupShowsAndLocksEachControlByItsOwnBits)
{
    Start();
    struct State
    {
        bool shown, enabled;
    };
    constexpr State HIDDEN{false, false}, LOCKED{true, false}, OPEN{true, true};
    const struct
    {
        int flags;
        bool guestIn;
        State user, password, remember, guest;
    } cases[] = {
        {0x13, false, LOCKED, OPEN, HIDDEN, HIDDEN},     // the configuration page's
        {0x111, false, OPEN, OPEN, OPEN, HIDDEN},        // web and importer logins
        {0x1111, false, OPEN, OPEN, OPEN, OPEN},         // share login
        {0x1111, true, LOCKED, LOCKED, OPEN, OPEN},      // ... with Guest saved
        {0x1131, false, OPEN, LOCKED, OPEN, OPEN},       // 0x20 locks the password only
        {0x1311, false, OPEN, OPEN, LOCKED, OPEN},       // 0x200 "Remember Me" only
        {0x3111, false, OPEN, OPEN, OPEN, LOCKED},       // 0x2000 "Guest" only
        {0x5111, false, LOCKED, LOCKED, OPEN, LOCKED},   // Guest forced
        {0x2222, false, HIDDEN, HIDDEN, HIDDEN, HIDDEN}, // locks without show bits
    };
    const wxImage background = LoadPicture("resource/popup/login_bg.png").ConvertToImage();
    ASSERT_TRUE(background.IsOk());
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "flags 0x" << std::hex << c.flags << " guest " << c.guestIn);
        bool remember = false, guest = c.guestIn;
        wxString user, password;
        HDKPopWinLogin login(m_frame, "Login", c.flags, &user, &password, &remember, &guest);
        OnNext<HDKPopWinLogin>([&](HDKPopWinLogin* d) {
            const wxImage shot = Grab(d);
            const struct
            {
                wxWindow* control;
                State state;
                wxRect label; // the first letters of the words drawn beside the control
            } controls[] = {
                {d->GetUserField(), c.user, wxRect(30, 45, 30, 10)},
                {d->GetPasswordField(), c.password, wxRect(30, 70, 30, 10)},
                {d->GetRememberBox(), c.remember, wxRect(52, 110, 30, 10)},
                {d->GetGuestBox(), c.guest, wxRect(208, 110, 30, 10)},
            };
            for (const auto& control : controls) {
                SCOPED_TRACE(control.control->GetId());
                EXPECT_EQ(control.control->IsShown(), control.state.shown);
                EXPECT_EQ(control.control->IsEnabled(), control.state.enabled);
                EXPECT_EQ(DifferingPixels(shot, background, control.label) > 0,
                          control.state.shown);
            }
            EXPECT_EQ(d->GetGuestBox()->GetValue(), c.guestIn || (c.flags & 0x4000) != 0);
            d->EndModal(1);
        });
        EXPECT_EQ(login.ShowModal(), 1);
    }
}

TEST_F(Pages, LoginCheckedAgainstTheDevice)
{
    Start("default");
    ASSERT_TRUE(WaitForDevices(3, 1));
    NAS* office = FindByHost("OfficeNAS");
    ASSERT_NE(office, nullptr);
    Controller().SetSelected(office);

    struct Case
    {
        const char* user;
        const char* password;
        const char* fault; // auth fault to set first, or nullptr
        const char* faultValue;
        const char* warning; // expected failure, or nullptr for an accepted login
    } cases[] = {
        {"alice", "alice123", nullptr, nullptr, nullptr},
        {"nobody", "x", nullptr, nullptr, "No such user."},
        {"alice", "wrong", nullptr, nullptr, "Incorrect password."},
        // A code the device should never send ends the wait as a failure.
        {"alice", "alice123", "auth_code", "7", "The NAS refused the login. Please try again."},
        {"alice", "alice123", "no_reply", "[\"Auth\"]",
         "The NAS is not responding. Please check on it."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.user) + "/" + c.password +
                     (c.fault ? std::string(" ") + c.fault : ""));
        ASSERT_TRUE(m_lan->ClearFaults("office"));
        if (c.fault) {
            ASSERT_TRUE(m_lan->SetFault("office", c.fault, c.faultValue));
        }
        const size_t authsBefore = m_lan->Log("office", "Auth").size();
        wxString user, password, warning;
        bool remember = false;
        HDKPopWinLoginAuth login(m_frame, "HDX430 Login", 1, 1, 0x111, &user, &password, &remember,
                                 nullptr);
        OnNext<HDKPopWinLoginAuth>([&](HDKPopWinLoginAuth* d) {
            d->GetUserField()->SetValue(c.user);
            d->GetPasswordField()->SetValue(c.password);
            hdktest::Click(d->GetLoginButton());
            EXPECT_FALSE(d->GetLoginButton()->IsEnabled());
            EXPECT_FALSE(d->GetCancelButton()->IsEnabled());
            EXPECT_EQ(office->m_result, AUTH_PENDING);
            ASSERT_TRUE(hdktest::WaitFor(
                [&] { return m_lan->Log("office", "Auth").size() > authsBefore; }, 5000));
            d->GetTimer().Stop(); // from here on only our ticks count
            if (std::string(c.fault ? c.fault : "") == "no_reply") {
                hdktest::Pump(300);
                for (int tick = 1; tick <= 20; ++tick)
                    hdktest::Tick(d->GetTimer());
                EXPECT_TRUE(warning.empty());
                EXPECT_EQ(d->GetTicks(), 20);
            } else {
                ASSERT_TRUE(
                    hdktest::WaitFor([&] { return office->m_result != AUTH_PENDING; }, 5000));
            }
            if (c.warning)
                AnswerWarning(&warning);
            hdktest::Tick(d->GetTimer());
            if (!c.warning)
                return; // accepted: the pop-up ended with 0
            EXPECT_EQ(warning, c.warning);
            // Back to editing: the user can correct the entry, or leave.
            EXPECT_FALSE(d->GetTimer().IsRunning());
            EXPECT_TRUE(d->GetLoginButton()->IsEnabled());
            EXPECT_TRUE(d->GetCancelButton()->IsEnabled());
            EXPECT_EQ(d->GetUserField()->GetValue(), c.user);
            hdktest::Click(d->GetCancelButton());
        });
        EXPECT_EQ(login.ShowModal(), c.warning ? 1 : 0);
        EXPECT_EQ(user, c.user); // written before each check
        if (!c.warning) {
            EXPECT_FALSE(office->GetShares().IsEmpty()); // share list asked for and received
        }
    }
}

TEST_F(Pages, LoginThatCannotBeSentFailsAtOnceAndSendsNothing)
{
    Start("default");
    ASSERT_TRUE(WaitForDevices(3, 1));
    NAS* office = FindByHost("OfficeNAS");
    ASSERT_NE(office, nullptr);
    Controller().SetSelected(office);

    wxString user, password, warning;
    bool remember = false;
    HDKPopWinLoginAuth login(m_frame, "HDX430 Login", 1, 1, 0x111, &user, &password, &remember,
                             nullptr);
    OnNext<HDKPopWinLoginAuth>([&](HDKPopWinLoginAuth* d) {
        d->GetUserField()->SetValue("alice");
        d->GetPasswordField()->SetValue("pasted\twith a tab");
        AnswerWarning(&warning);
        hdktest::Click(d->GetLoginButton());
        EXPECT_EQ(warning,
                  "The user name or password contains a character that cannot be sent to the NAS.");
        EXPECT_FALSE(d->GetTimer().IsRunning());
        EXPECT_TRUE(d->GetLoginButton()->IsEnabled());
        hdktest::Click(d->GetCancelButton());
    });
    EXPECT_EQ(login.ShowModal(), 1);
    hdktest::Pump(500);
    EXPECT_TRUE(m_lan->Log("office", "Auth").empty());
}

TEST_F(Pages, GuestLoginSendsAnEmptyAccountAndEscEndsTheCheck)
{
    Start("default");
    ASSERT_TRUE(WaitForDevices(3, 1));
    NAS* office = FindByHost("OfficeNAS");
    ASSERT_NE(office, nullptr);
    Controller().SetSelected(office);
    ASSERT_TRUE(m_lan->SetFault("office", "no_reply", "[\"Auth\"]"));

    const size_t authsBefore = m_lan->Log("office", "Auth").size();
    wxString user = "old", password = "oldpw";
    bool remember = false, guest = true;
    HDKPopWinLoginAuth login(m_frame, "HDX430 Login", 0, 0, 0x1111, &user, &password, &remember,
                             &guest);
    OnNext<HDKPopWinLoginAuth>([&](HDKPopWinLoginAuth* d) {
        EXPECT_FALSE(d->GetUserField()->IsEnabled()); // a guest at the start: no account fields
        d->GetUserField()->SetValue("alice");
        hdktest::Click(d->GetLoginButton());
        ASSERT_TRUE(hdktest::WaitFor(
            [&] { return m_lan->Log("office", "Auth").size() > authsBefore; }, 5000));
        const hdktest::SimJson sent = m_lan->Log("office", "Auth").back();
        EXPECT_EQ(sent.Item("USERNAME"), "");
        EXPECT_EQ(sent.Item("PASSWORD"), "");
        EXPECT_TRUE(d->GetTimer().IsRunning());
        hdktest::PressKey(d, WXK_ESCAPE);
    });
    EXPECT_EQ(login.ShowModal(), 1);
    EXPECT_TRUE(user.empty()); // written before the check
    EXPECT_TRUE(password.empty());
    EXPECT_TRUE(guest);
    // The ended pop-up stops waiting at its next tick: no late warning over the caller.
    hdktest::Tick(login.GetTimer());
    EXPECT_FALSE(login.GetTimer().IsRunning());
    EXPECT_EQ(login.GetTicks(), 0);
}
