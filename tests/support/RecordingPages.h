// A stand-in for every page the controller reports to, recording each call as a line of text.
#pragma once

#include <string>
#include <vector>

#include <wx/string.h>

#include "CheckNetPageReport.h"
#include "ConfigPageReport.h"
#include "DevicePageReport.h"
#include "GoSetupPageReport.h"
#include "InitNetworkPageReport.h"
#include "InstallPageReport.h"
#include "TopologyPageReport.h"

class HPTController;

// Every report the controller makes, one text line per call, in order.
class RecordingPages : public TopologyPageReport,
                       public DevicePageReport,
                       public CheckNetPageReport,
                       public GoSetupPageReport,
                       public InitNetworkPageReport,
                       public InstallPageReport,
                       public ConfigPageReport
{
public:
    void UpdateDeviceSlots() override { calls.push_back("UpdateDeviceSlots"); }
    void RepaintDevicePage() override { calls.push_back("RepaintDevicePage"); }
    void OnNetworkSetDone(const NAS& reply) override;
    void OnNetworkSetFailed() override { calls.push_back("OnNetworkSetFailed"); }
    void SetGauge(int percent) override { calls.push_back("SetGauge " + std::to_string(percent)); }
    void SetStatusText(const wxString& text) override;
    void ResetTicks() override { calls.push_back("ResetTicks"); }
    wxString AwaitedTask() const override { return awaitedTask; }
    const NAS* InstalledDevice() const override { return installed; }
    void UploadToolpack(const NAS& reply) override;
    void ShowFirmwarePage(bool initDisk) override;
    void ShowConnectionFail() override { calls.push_back("ShowConnectionFail"); }
    void OnTaskProgress(int percent) override
    {
        calls.push_back("OnTaskProgress " + std::to_string(percent));
    }
    void OnInvalidFirmware() override { calls.push_back("OnInvalidFirmware"); }
    void OnInitHDDDone() override { calls.push_back("OnInitHDDDone"); }
    void OnConnectionTimeout() override { calls.push_back("OnConnectionTimeout"); }
    void OnConfigurationRefused() override { calls.push_back("OnConfigurationRefused"); }

    // Points every report of the controller at this recorder.
    void ConnectTo(HPTController& controller);

    size_t Count(const std::string& call) const;
    bool Has(const std::string& call) const { return Count(call) > 0; }

    std::vector<std::string> calls;
    wxString awaitedTask;          // what the older network page waits for
    const NAS* installed = nullptr; // the device the install page installs
};
