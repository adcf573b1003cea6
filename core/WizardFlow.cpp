// The setup wizard's routing table.
#include "WizardFlow.h"

#include "NAS.h"

bool IsUninitialisedHDX310(const NAS& selected)
{
    // Both the model id and the uninitialised status must match.
    return selected.GetModelID() == "HDX310" && selected.m_status == NAS_UNINITIALIZED;
}

WizardState WizardStateOf(const NAS& selected, bool defaultRun)
{
    WizardState state;
    state.defaultRun = defaultRun;
    // Any nonzero flag counts as wireless.
    state.wireless = selected.m_isWireless != 0;
    state.uninitialisedHDX310 = IsUninitialisedHDX310(selected);
    state.withDisks = selected.m_hdAmount > 0;
    return state;
}

namespace {

using Chooser = int (*)(const WizardState&);

// One edge of the wizard: a page and an event lead either to a fixed target or, when choose is
// set, to the page the chooser computes from the live state.
struct Route
{
    int page;
    WizardEvent event;
    int target; // used when choose is null
    Chooser choose;
};

// Each page and event pair appears once, and WizardRoute takes the first match. A pair that is not
// listed, such as PAGE_GOSETUP with WIZ_TIMEOUT, keeps the page current.
const Route g_Routes[] = {
    {PAGE_START, WIZ_SUCCESS, PAGE_WIZTYPE, nullptr},
    {PAGE_WIZTYPE, WIZ_NEXT, 0,
     [](const WizardState& s) {
         // A default run goes straight to the network check. A custom wireless run skips the
         // Ethernet and PPPoE pages and goes to the password page.
         return s.defaultRun ? int(PAGE_CHECKNET)
                : s.wireless ? int(PAGE_PASSWD)
                             : int(PAGE_SETUPETH);
     }},
    {PAGE_SETUPETH, WIZ_BACK, PAGE_WIZTYPE, nullptr},
    {PAGE_SETUPETH, WIZ_NEXT, PAGE_SETUPPPPOE, nullptr},
    {PAGE_SETUPPPPOE, WIZ_BACK, PAGE_SETUPETH, nullptr},
    {PAGE_SETUPPPPOE, WIZ_NEXT, PAGE_CHECKNET, nullptr},
    {PAGE_SETUPPPPOE, WIZ_SKIP, PAGE_CHECKNET, nullptr},
    {PAGE_CHECKNET, WIZ_SUCCESS, 0,
     [](const WizardState& s) { return s.uninitialisedHDX310 ? int(PAGE_FW) : int(PAGE_PASSWD); }},
    {PAGE_CHECKNET, WIZ_FAILURE, PAGE_SETUPETH, nullptr},
    {PAGE_CHECKNET, WIZ_TIMEOUT, 0,
     [](const WizardState& s) { return s.defaultRun ? int(PAGE_WIZTYPE) : int(PAGE_SETUPETH); }},
    {PAGE_FW, WIZ_BACK, PAGE_SETUPETH, nullptr},
    {PAGE_FW, WIZ_NEXT, PAGE_PASSWD, nullptr},
    // Passwd's Back: Default first, then a wireless run, then the firmware page, then PPPoE.
    {PAGE_PASSWD, WIZ_BACK, 0,
     [](const WizardState& s) {
         // Mirrors the forward path: a default or wireless run came from the wizard type page, and
         // a wired custom run came from the firmware page for an uninitialised HDX310 and from
         // PPPoE otherwise.
         if (s.defaultRun || s.wireless)
             return int(PAGE_WIZTYPE);
         return s.uninitialisedHDX310 ? int(PAGE_FW) : int(PAGE_SETUPPPPOE);
     }},
    {PAGE_PASSWD, WIZ_NEXT, 0,
     [](const WizardState& s) { return s.defaultRun ? int(PAGE_ADDUSER) : int(PAGE_GENERAL); }},
    {PAGE_GENERAL, WIZ_BACK, PAGE_PASSWD, nullptr},
    {PAGE_GENERAL, WIZ_NEXT, 0,
     [](const WizardState& s) { return s.withDisks ? int(PAGE_VOLUME) : int(PAGE_ADDUSER); }},
    {PAGE_VOLUME, WIZ_BACK, PAGE_GENERAL, nullptr},
    {PAGE_VOLUME, WIZ_NEXT, PAGE_MOUNT, nullptr},
    {PAGE_MOUNT, WIZ_BACK, PAGE_VOLUME, nullptr},
    {PAGE_MOUNT, WIZ_NEXT, PAGE_ADDUSER, nullptr},
    {PAGE_ADDUSER, WIZ_BACK, 0,
     [](const WizardState& s) {
         // Mirrors the Next routes of the password and general pages: a default run came from the
         // password page, and a custom run came from the mount page when the device has disks.
         if (s.defaultRun)
             return int(PAGE_PASSWD);
         return s.withDisks ? int(PAGE_MOUNT) : int(PAGE_GENERAL);
     }},
    {PAGE_ADDUSER, WIZ_NEXT, PAGE_WIZ_CONFIRM, nullptr},
    {PAGE_ADDUSER, WIZ_SKIP, PAGE_WIZ_CONFIRM, nullptr},
    {PAGE_WIZ_CONFIRM, WIZ_BACK, PAGE_ADDUSER, nullptr},
    {PAGE_WIZ_CONFIRM, WIZ_NEXT, PAGE_GOSETUP, nullptr},
    {PAGE_GOSETUP, WIZ_SUCCESS, PAGE_FINAL, nullptr},
    {PAGE_GOSETUP, WIZ_FAILURE, PAGE_FINAL, nullptr},
    {PAGE_FINAL, WIZ_NEXT, PAGE_MAIN, nullptr},
};

// The wizard pages with an Exit button; Exit shows the device page and nothing else.
const int g_PagesWithExit[] = {
    PAGE_START,   PAGE_WIZTYPE, PAGE_SETUPETH, PAGE_SETUPPPPOE, PAGE_FW,          PAGE_PASSWD,
    PAGE_GENERAL, PAGE_VOLUME,  PAGE_MOUNT,    PAGE_ADDUSER,    PAGE_WIZ_CONFIRM,
};

} // namespace

// Exit is handled before the table and never reaches it. The check, apply and final pages are not
// in g_PagesWithExit, so Exit keeps them current.
int WizardRoute(int page, WizardEvent event, const WizardState& state)
{
    if (event == WIZ_EXIT) {
        for (int withExit : g_PagesWithExit)
            if (withExit == page)
                return PAGE_MAIN;
        return WIZARD_STAYS;
    }
    // A linear scan in table order. The chooser takes precedence over target, which is 0 in those
    // rows.
    for (const Route& route : g_Routes)
        if (route.page == page && route.event == event)
            return route.choose ? route.choose(state) : route.target;
    return WIZARD_STAYS;
}
