// What the older install pages share: their BMP picture buttons, the page switch with
// the header title, the sibling pages of the chain and the controller.
#pragma once

#include <wx/string.h>

#include "HPTNotebook.h"

class HPTController;
class NAS;
class wxBitmapButton;
class wxBoxSizer;
class wxWindow;

class OlderChain
{
public:
    // A picture button drawn from "resource/English/<stem>.bmp", pressed "<stem>_on.bmp"
    // and, when withDisabled, disabled "<stem>_disable.bmp"; paths go through the catalog.
    static wxBitmapButton* PictureButton(wxWindow* parent, int id, const wxString& stem,
                                         bool withDisabled = false);
    // Back, Next and Cancel in a row, 25 pixels apart.
    static wxBoxSizer* ButtonRow(wxWindow* back, wxWindow* next, wxWindow* cancel);
    // Draws the title into the main frame's header band, then selects the page.
    static void Show(int pageId, const wxString& title);
    // Ends the chain on the device list. The chain's record (null: none) and the device as the
    // program lists it take status, the listed one after the list's discovery has marked every
    // device down: a device that does not answer it keeps that status, and its address.
    static void LeaveForDeviceList(NAS* device, int status);
    // True when path names a firmware image that can be sent; else says why in a message box.
    static bool ValidateImage(const wxString& path);
    // The application's controller.
    static HPTController& Controller();

    // The chain's page registered under pageId in the page's notebook, or null.
    template <class Page>
    static Page* Sibling(wxWindow* page, int pageId)
    {
        auto* notebook = dynamic_cast<HPTNotebook*>(page->GetParent());
        if (notebook == nullptr)
            return nullptr;
        const int index = notebook->GetPageIndexOfId(pageId);
        return index < 0 ? nullptr : dynamic_cast<Page*>(notebook->GetPage(index));
    }
};
