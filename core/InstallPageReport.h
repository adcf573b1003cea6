// What the controller tells the older install chain's install page.
#pragma once

// Implemented by the older install page; called for InitSystem replies (TCP or UDP), for
// Progress packets of an "HDX310" and when the TCP request could not be written.
class InstallPageReport
{
public:
    virtual ~InstallPageReport() = default;
    virtual void OnTaskProgress(int percent) = 0;
    virtual void OnInvalidFirmware() = 0;
    virtual void OnInitHDDDone() = 0;
    virtual void OnConnectionTimeout() = 0;
};
