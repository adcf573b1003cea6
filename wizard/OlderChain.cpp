// The older install pages' shared helpers.
#include "OlderChain.h"

#include <wx/bmpbuttn.h>
#include <wx/intl.h>
#include <wx/sizer.h>

#include "FirmwareImage.h"
#include "HPTAppBase.h"
#include "HPTController.h"
#include "HPTMessageDlg.h"
#include "NAS.h"
#include "PageId.h"
#include "Pictures.h"
#include "TopologyPageReport.h"

wxBoxSizer* OlderChain::ButtonRow(wxWindow* back, wxWindow* next, wxWindow* cancel)
{
    // The sizer only arranges the three buttons; the caller places it in its own layout.
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(back);
    buttons->AddSpacer(25);
    buttons->Add(next);
    buttons->AddSpacer(25);
    buttons->Add(cancel);
    return buttons;
}

wxBitmapButton* OlderChain::PictureButton(wxWindow* parent, int id, const wxString& stem,
                                          bool withDisabled)
{
    const wxString base = "resource/English/" + stem;
    const wxBitmap normal = LoadPictureIfPresent(base + ".bmp");
    const wxBitmap pressed = LoadPictureIfPresent(base + "_on.bmp");
    // Without the normal picture the button is still made, 80 by 26 and without a picture.
    const wxSize size = normal.IsOk() ? normal.GetSize() : wxSize(80, 26);
    auto* button = new wxBitmapButton(parent, id, normal, wxDefaultPosition, size,
                                      wxBU_EXACTFIT | wxBORDER_NONE);
    if (pressed.IsOk())
        button->SetBitmapPressed(pressed);
    ShowFocusOn(button);
    if (withDisabled) {
        // A missing disabled picture leaves the button's default disabled look.
        const wxBitmap disabled = LoadPictureIfPresent(base + "_disable.bmp");
        if (disabled.IsOk())
            button->SetBitmapDisabled(disabled);
    }
    return button;
}

void OlderChain::Show(int pageId, const wxString& title)
{
    g_App->ShowPageTitle(title);
    g_App->SelectPage(pageId);
}

void OlderChain::LeaveForDeviceList(NAS* device, int status)
{
    // The chain's record takes the status before the page switch; a null device only switches to
    // the device list.
    if (device != nullptr)
        device->m_status = status;
    Show(PAGE_DEVICE_LIST, _("Device List"));
    if (device == nullptr)
        return;
    // The chain works on a copy of the device's record: the record the pages show is told too.
    HPTController& controller = Controller();
    // Records are matched by m_mac1, so every listed record, wired or wireless, with the same
    // first MAC takes the status.
    for (NASHashMap* listed : {&controller.m_wiredDevices, &controller.m_wirelessDevices})
        for (NAS* record : *listed)
            if (record->m_mac1 == device->m_mac1)
                record->m_status = status;
    if (controller.m_selected != nullptr && controller.m_selected->m_mac1 == device->m_mac1)
        controller.m_selected->m_status = status;
    // The topology page redraws its device slots so the new status shows there.
    if (controller.m_topologyPage != nullptr)
        controller.m_topologyPage->UpdateDeviceSlots();
}

bool OlderChain::ValidateImage(const wxString& path)
{
    // An empty problem means the image may be sent.
    const wxString problem = FirmwareImageProblem(path);
    if (problem.empty())
        return true;
    HPTMessageDlg box;
    box.SetMessage(problem);
    box.ShowModal();
    return false;
}

HPTController& OlderChain::Controller()
{
    return g_App->m_controller;
}
