// What the controller tells the configuration page.
#pragma once

// Implemented by the configuration page; called when the device answers the Configuration
// request that went out last.
class ConfigPageReport
{
public:
    virtual ~ConfigPageReport() = default;
    // The device refused the settings (status 2, Config Failed): nothing was applied.
    virtual void OnConfigurationRefused() = 0;
};
