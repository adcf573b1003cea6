// The program's named colours and fonts.
#pragma once

#include <wx/colour.h>
#include <wx/font.h>

#include "PageFont.h"

namespace Palette {

// Texts.
const wxColour TITLE_BLUE(9, 56, 108);     // page titles, title bands of pop-ups and panels
const wxColour FRAME_TITLE(214, 243, 252); // the main frame's name in its header
const wxColour OLDER_TITLE(236, 238, 243); // the older install pages' header title
const wxColour MESSAGE_GREY(80, 80, 80);   // the older pages' message box text
const wxColour VALUE_BLUE(13, 63, 148);    // device values on the device page
const wxColour STATUS_GREEN(5, 133, 46);   // a device that is up
const wxColour STATUS_RED(174, 25, 25);    // a device that is down or not ready
const wxColour SLOT_ONLINE(58, 160, 4);    // network picture: a device that answers
const wxColour SLOT_OTHER(195, 51, 51);    // network picture: any other state

// Progress bars (HDKGauge).
const wxColour GAUGE_FRAME(122, 138, 153);     // the track's outline
const wxColour GAUGE_TRACK(236, 240, 243);     // the part not done yet
const wxColour GAUGE_FILL(43, 122, 205);       // the part done
const wxColour GAUGE_FILL_DONE(112, 150, 184); // the part done of a disabled bar

// The keyboard focus ring of picture buttons: dashes of both colours.
const wxColour FOCUS_DARK(9, 56, 108);
const wxColour FOCUS_LIGHT(255, 255, 255);

// Colours that pictures mark as transparent.
const wxColour FRAME_SHAPE_KEY(6, 255, 0); // outside the main frame's shape
const wxColour INFO_KEY(222, 0, 255);      // information and login pop-ups
const wxColour WARNING_KEY(2, 255, 234);   // warning pop-up

// Every text the windows draw uses the page texts' face (PageFont).

// The title band font of pop-ups and panels.
inline wxFont BandTitleFont()
{
    return PageFont(12, wxFONTWEIGHT_BOLD);
}

// The main frame's name in its header.
inline wxFont FrameTitleFont()
{
    return PageFont(16, wxFONTWEIGHT_BOLD);
}

// The older install pages' header title.
inline wxFont OlderTitleFont()
{
    return PageFont(14, wxFONTWEIGHT_BOLD);
}

// Plain texts of pop-ups (labels, message box lines).
inline wxFont PopupFont(int pointSize = 10)
{
    return PageFont(pointSize);
}

// The device page's information texts.
inline wxFont InfoFont()
{
    return PageFont(9);
}

} // namespace Palette
