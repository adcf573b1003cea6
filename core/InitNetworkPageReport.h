// What the controller tells the older install chain's network page.
#pragma once

#include <wx/string.h>

class NAS;

// Implemented by the older network page; called for ConfigNetwork replies that echo the
// tasks "NetworkSetting" and "ToolPackTransfer" while the page waits for that task.
class InitNetworkPageReport
{
public:
    virtual ~InitNetworkPageReport() = default;
    // The task whose reply the page waits for ("NetworkSetting", "ToolPackTransfer"), or
    // empty: the controller hands the page only the reply it waits for.
    virtual wxString AwaitedTask() const = 0;
    // The device took its network settings; the record is valid during the call only.
    virtual void UploadToolpack(const NAS& reply) = 0;
    // The tool pack is in place; initDisk is the initialise-disk flag the device reported.
    virtual void ShowFirmwarePage(bool initDisk) = 0;
    // The device reported status 2 (Config Failed).
    virtual void ShowConnectionFail() = 0;
};
