// The wizard's routing table, every row, and the one-second wait the waiting pages share.
#include "NAS.h"
#include "PageWait.h"
#include "WizardFlow.h"

#include <gtest/gtest.h>

namespace {

// Runs: D Default, W Manual wireless, M Manual wired; a trailing F marks an uninitialised
// HDX310, a trailing N a device without disks.
WizardState RunOf(const char* code)
{
    WizardState s;
    const std::string c(code);
    // Only the first letter picks the run: 'D' sets defaultRun, 'W' sets wireless, and 'M' leaves
    // both false, which is what a Manual wired run is.
    s.defaultRun = c[0] == 'D';
    s.wireless = c[0] == 'W';
    // The marker is looked for anywhere in the code, so "MF", "DF" and "WF" all mark an
    // uninitialised HDX310 whatever the run type.
    s.uninitialisedHDX310 = c.find('F') != std::string::npos;
    // withDisks is the inverse of its marker: a run has disks unless N appears, so "WN" is
    // wireless with withDisks false.
    s.withDisks = c.find('N') == std::string::npos;
    return s;
}

} // namespace

// Each row gives the page the route must return for one page, event and run, or WIZARD_STAYS where
// it must not move. For example, a timeout on PAGE_CHECKNET goes to PAGE_WIZTYPE on a Default run
// but to PAGE_SETUPETH on a Manual one, while a failure goes to PAGE_SETUPETH for both. Back from
// PAGE_PASSWD goes to PAGE_WIZTYPE for "WF" but to PAGE_FW for "MF".
TEST(WizardFlow, EveryRoute)
{
    struct Case
    {
        int page;
        WizardEvent event;
        const char* run;
        int next;
    } cases[] = {
        {PAGE_START, WIZ_NEXT, "D", WIZARD_STAYS}, // the login wait decides
        {PAGE_START, WIZ_SUCCESS, "D", PAGE_WIZTYPE},
        {PAGE_START, WIZ_FAILURE, "D", WIZARD_STAYS},
        {PAGE_START, WIZ_TIMEOUT, "D", WIZARD_STAYS},
        {PAGE_START, WIZ_BACK, "D", WIZARD_STAYS},
        {PAGE_WIZTYPE, WIZ_NEXT, "D", PAGE_CHECKNET},
        {PAGE_WIZTYPE, WIZ_NEXT, "DF", PAGE_CHECKNET},
        {PAGE_WIZTYPE, WIZ_NEXT, "M", PAGE_SETUPETH},
        {PAGE_WIZTYPE, WIZ_NEXT, "MF", PAGE_SETUPETH},
        {PAGE_WIZTYPE, WIZ_NEXT, "W", PAGE_PASSWD},
        {PAGE_WIZTYPE, WIZ_NEXT, "WF", PAGE_PASSWD}, // a wireless run never shows the firmware page
        {PAGE_WIZTYPE, WIZ_BACK, "M", WIZARD_STAYS},
        {PAGE_SETUPETH, WIZ_BACK, "M", PAGE_WIZTYPE},
        {PAGE_SETUPETH, WIZ_NEXT, "M", PAGE_SETUPPPPOE},
        {PAGE_SETUPETH, WIZ_NEXT, "D", PAGE_SETUPPPPOE}, // a Default run that fell back here
        {PAGE_SETUPETH, WIZ_SKIP, "M", WIZARD_STAYS},
        {PAGE_SETUPPPPOE, WIZ_BACK, "M", PAGE_SETUPETH},
        {PAGE_SETUPPPPOE, WIZ_NEXT, "M", PAGE_CHECKNET},
        {PAGE_SETUPPPPOE, WIZ_SKIP, "M", PAGE_CHECKNET},
        {PAGE_CHECKNET, WIZ_SUCCESS, "D", PAGE_PASSWD},
        {PAGE_CHECKNET, WIZ_SUCCESS, "DF", PAGE_FW},
        {PAGE_CHECKNET, WIZ_SUCCESS, "MF", PAGE_FW},
        {PAGE_CHECKNET, WIZ_SUCCESS, "M", PAGE_PASSWD},
        {PAGE_CHECKNET, WIZ_FAILURE, "D", PAGE_SETUPETH},
        {PAGE_CHECKNET, WIZ_FAILURE, "M", PAGE_SETUPETH},
        {PAGE_CHECKNET, WIZ_TIMEOUT, "D", PAGE_WIZTYPE},
        {PAGE_CHECKNET, WIZ_TIMEOUT, "M", PAGE_SETUPETH},
        {PAGE_CHECKNET, WIZ_EXIT, "M", WIZARD_STAYS},
        {PAGE_FW, WIZ_BACK, "MF", PAGE_SETUPETH},
        {PAGE_FW, WIZ_BACK, "DF", PAGE_SETUPETH},
        {PAGE_FW, WIZ_NEXT, "MF", PAGE_PASSWD},
        {PAGE_FW, WIZ_SKIP, "MF", WIZARD_STAYS},
        // Back from the admin password page: Default, then wireless, then HDX310, then PPPoE.
        {PAGE_PASSWD, WIZ_BACK, "DF", PAGE_WIZTYPE},
        {PAGE_PASSWD, WIZ_BACK, "D", PAGE_WIZTYPE},
        {PAGE_PASSWD, WIZ_BACK, "WF", PAGE_WIZTYPE},
        {PAGE_PASSWD, WIZ_BACK, "W", PAGE_WIZTYPE},
        {PAGE_PASSWD, WIZ_BACK, "MF", PAGE_FW},
        {PAGE_PASSWD, WIZ_BACK, "M", PAGE_SETUPPPPOE},
        {PAGE_PASSWD, WIZ_NEXT, "D", PAGE_ADDUSER},
        {PAGE_PASSWD, WIZ_NEXT, "M", PAGE_GENERAL},
        {PAGE_PASSWD, WIZ_NEXT, "W", PAGE_GENERAL},
        {PAGE_GENERAL, WIZ_BACK, "M", PAGE_PASSWD},
        {PAGE_GENERAL, WIZ_NEXT, "M", PAGE_VOLUME},
        {PAGE_GENERAL, WIZ_NEXT, "MN", PAGE_ADDUSER},
        {PAGE_GENERAL, WIZ_NEXT, "WN", PAGE_ADDUSER},
        {PAGE_VOLUME, WIZ_BACK, "M", PAGE_GENERAL},
        {PAGE_VOLUME, WIZ_NEXT, "M", PAGE_MOUNT},
        {PAGE_MOUNT, WIZ_BACK, "M", PAGE_VOLUME},
        {PAGE_MOUNT, WIZ_NEXT, "M", PAGE_ADDUSER},
        {PAGE_ADDUSER, WIZ_BACK, "D", PAGE_PASSWD},
        {PAGE_ADDUSER, WIZ_BACK, "DN", PAGE_PASSWD},
        {PAGE_ADDUSER, WIZ_BACK, "M", PAGE_MOUNT},
        {PAGE_ADDUSER, WIZ_BACK, "MN", PAGE_GENERAL},
        {PAGE_ADDUSER, WIZ_BACK, "W", PAGE_MOUNT},
        {PAGE_ADDUSER, WIZ_BACK, "WN", PAGE_GENERAL},
        {PAGE_ADDUSER, WIZ_NEXT, "M", PAGE_WIZ_CONFIRM},
        {PAGE_ADDUSER, WIZ_SKIP, "D", PAGE_WIZ_CONFIRM},
        {PAGE_WIZ_CONFIRM, WIZ_BACK, "D", PAGE_ADDUSER},
        {PAGE_WIZ_CONFIRM, WIZ_NEXT, "D", PAGE_GOSETUP},
        {PAGE_GOSETUP, WIZ_SUCCESS, "D", PAGE_FINAL},
        {PAGE_GOSETUP, WIZ_FAILURE, "M", PAGE_FINAL},
        {PAGE_GOSETUP, WIZ_TIMEOUT, "M", WIZARD_STAYS},
        {PAGE_GOSETUP, WIZ_EXIT, "M", WIZARD_STAYS},
        {PAGE_FINAL, WIZ_NEXT, "D", PAGE_MAIN},
        {PAGE_FINAL, WIZ_EXIT, "D", WIZARD_STAYS},
    };
    // RunOf builds a fresh state for each row, so nothing carries over between routes; the
    // streamed page, event and run code name the row that failed.
    for (const Case& c : cases)
        EXPECT_EQ(c.next, WizardRoute(c.page, c.event, RunOf(c.run)))
            << "page " << c.page << " event " << c.event << " run " << c.run;

    // Exit from any of these eleven pages goes to PAGE_MAIN. It is tried for three runs that
    // together vary every flag: D, MF (uninitialised HDX310) and WN (wireless, no disks).
    // PAGE_CHECKNET, PAGE_GOSETUP and PAGE_FINAL are left out, as the table above expects
    // WIZARD_STAYS for Exit there.
    for (int page : {PAGE_START, PAGE_WIZTYPE, PAGE_SETUPETH, PAGE_SETUPPPPOE, PAGE_FW, PAGE_PASSWD,
                     PAGE_GENERAL, PAGE_VOLUME, PAGE_MOUNT, PAGE_ADDUSER, PAGE_WIZ_CONFIRM})
        for (const char* run : {"D", "MF", "WN"})
            EXPECT_EQ(PAGE_MAIN, WizardRoute(page, WIZ_EXIT, RunOf(run)))
                << "Exit on page " << page;
}

TEST(WizardFlow, StateComesFromTheSelectedRecord)
{
    // A record that sets every flag at once: model HDX310, status NAS_UNINITIALIZED, wireless and
    // two disks. With false as the second argument, defaultRun comes back false.
    NAS selected;
    selected.SetModelID("HDX310");
    selected.m_status = NAS_UNINITIALIZED;
    selected.m_isWireless = 1;
    selected.m_hdAmount = 2;
    WizardState s = WizardStateOf(selected, false);
    EXPECT_TRUE(s.uninitialisedHDX310);
    EXPECT_TRUE(s.wireless);
    EXPECT_TRUE(s.withDisks);
    EXPECT_FALSE(s.defaultRun);

    // The pending copy loses the wireless flag, which is why routes read the selected record.
    NAS pending(selected);
    EXPECT_FALSE(WizardStateOf(pending, false).wireless);

    // IsUninitialisedHDX310 needs both the exact model text and the uninitialised status: an
    // online status, a trailing blank, lower case or a hyphen each give false.
    struct Case
    {
        const char* model;
        int status;
        bool hdx;
    } models[] = {
        {"HDX310", NAS_UNINITIALIZED, true},   {"HDX310", NAS_ONLINE, false},
        {"HDX310 ", NAS_UNINITIALIZED, false}, {"hdx310", NAS_UNINITIALIZED, false},
        {"HDX-310", NAS_UNINITIALIZED, false},
    };
    for (const Case& c : models) {
        NAS record;
        record.SetModelID(c.model);
        // m_status holds an unsigned char, so the int from the table is narrowed here.
        record.m_status = (unsigned char)c.status;
        EXPECT_EQ(c.hdx, IsUninitialisedHDX310(record)) << c.model << " status " << c.status;
    }
    // withDisks follows m_hdAmount: two disks gave true above, and none gives false.
    selected.m_hdAmount = 0;
    EXPECT_FALSE(WizardStateOf(selected, true).withDisks);
}

// Arm(limit) lets limit ticks pass quietly and only the next one reports the timeout; with a limit
// of 3, the fourth Tick is the first to return true. Each of the three page limits gets a fresh
// PageWait.
TEST(PageWait, TimesOutOnTheTickAfterTheLimit)
{
    for (int limit : {START_WAIT_TICKS, CHECKNET_WAIT_TICKS, GOSETUP_WAIT_TICKS}) {
        PageWait wait;
        wait.Arm(limit);
        for (int tick = 1; tick <= limit; ++tick)
            ASSERT_FALSE(wait.Tick()) << "tick " << tick << " of " << limit;
        EXPECT_TRUE(wait.Tick()) << "limit " << limit;
        EXPECT_FALSE(wait.IsWaiting());
        EXPECT_FALSE(wait.Tick()); // a stopped wait times out once only
    }
}

TEST(PageWait, ResetRestartsTheCountAndStopEndsIt)
{
    PageWait wait;
    wait.Arm(GOSETUP_WAIT_TICKS);
    for (int tick = 0; tick < 100; ++tick)
        wait.Tick();
    wait.ResetCount(); // a Progress packet
    // ResetCount puts the count back to zero without ending the wait, so after the 100 earlier
    // ticks a full GOSETUP_WAIT_TICKS must pass again before the timeout.
    for (int tick = 1; tick <= GOSETUP_WAIT_TICKS; ++tick)
        ASSERT_FALSE(wait.Tick()) << "tick " << tick << " after the reset";
    EXPECT_TRUE(wait.Tick());

    wait.Arm(CHECKNET_WAIT_TICKS);
    wait.Tick();
    wait.Arm(CHECKNET_WAIT_TICKS); // a new attempt counts from 0 again
    EXPECT_EQ(0, wait.GetCount());
    // After Stop, Tick neither times out nor counts: fifty ticks leave GetCount at 0.
    wait.Stop();
    for (int tick = 0; tick < 50; ++tick)
        EXPECT_FALSE(wait.Tick());
    EXPECT_EQ(0, wait.GetCount());
}
