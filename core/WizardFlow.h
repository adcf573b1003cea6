// The setup wizard's routing: which page each page button or wait outcome leads to.
#pragma once

#include "PageId.h"

class NAS;

// What happened on a wizard page: one of its buttons, or the end of the wait it runs.
enum WizardEvent {
    WIZ_BACK,
    WIZ_NEXT, // a Next whose input passed the page's checks (Finish on the final page)
    WIZ_SKIP,
    WIZ_EXIT,
    WIZ_SUCCESS, // the awaited answer came and reports success
    WIZ_FAILURE, // the awaited answer came and reports a failure
    WIZ_TIMEOUT
};

// The page stays current (a hidden button, a login failure, an apply time-out).
constexpr int WIZARD_STAYS = -2;

// The live state a route depends on, read when the button is pressed.
struct WizardState
{
    bool defaultRun = true;           // the wizard type page's Default radio
    bool wireless = false;            // the selected record's wireless flag
    bool uninitialisedHDX310 = false; // selected model "HDX310" with status 5
    bool withDisks = false;           // the selected record's disk count is above 0
};

// True for the one model that asks for a firmware file before it is set up.
bool IsUninitialisedHDX310(const NAS& selected);

// The state from the selected record (never the pending copy, whose wireless flag is 0).
WizardState WizardStateOf(const NAS& selected, bool defaultRun);

// The page id that follows, or WIZARD_STAYS.
int WizardRoute(int page, WizardEvent event, const WizardState& state);
