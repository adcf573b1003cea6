// What the controller tells the older install chain's network page.
#pragma once

class NAS;

// Implemented by the older network page; called for ConfigNetwork replies that echo the
// tasks "NetworkSetting" and "ToolPackTransfer".
class InitNetworkPageReport
{
public:
    virtual ~InitNetworkPageReport() = default;
    // The device took its network settings; the record is valid during the call only.
    virtual void UploadToolpack(const NAS& reply) = 0;
    // The tool pack is in place; initDisk is the initialise-disk flag the device reported.
    virtual void ShowFirmwarePage(bool initDisk) = 0;
    // The device reported status 2 (Config Failed).
    virtual void ShowConnectionFail() = 0;
};
