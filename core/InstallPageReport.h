// What the controller tells the older install chain's install page.
#pragma once

class NAS;

// Implemented by the older install page; called for InitSystem replies (TCP or UDP), for
// Progress packets of the device it installs or of a selected "HDX310", and when the TCP
// request could not be written.
class InstallPageReport
{
public:
    virtual ~InstallPageReport() = default;
    // The device an install runs for, until it is over; null while none runs. Its replies
    // reach the page whichever device is selected meanwhile.
    virtual const NAS* InstalledDevice() const = 0;
    virtual void OnTaskProgress(int percent) = 0;
    virtual void OnInvalidFirmware() = 0;
    virtual void OnInitHDDDone() = 0;
    virtual void OnConnectionTimeout() = 0;
};
