// A stand-in for every page the controller reports to.
#include "RecordingPages.h"

#include "HPTController.h"
#include "NAS.h"

// Points all seven report pointers at this one object, so every page's calls land in one list in
// the order the controller made them.
void RecordingPages::ConnectTo(HPTController& controller)
{
    controller.m_topologyPage = this;
    controller.m_devicePage = this;
    controller.m_checkNetPage = this;
    controller.m_goSetupPage = this;
    controller.m_initNetworkPage = this;
    controller.m_installPage = this;
    controller.m_configPage = this;
}

void RecordingPages::OnNetworkSetDone(const NAS& reply)
{
    // Stores the reply's task converted to UTF-8, so a test looks for "OnNetworkSetDone " followed
    // by the task text.
    calls.push_back("OnNetworkSetDone " + std::string(reply.GetTask().utf8_str()));
}

void RecordingPages::SetStatusText(const wxString& text)
{
    calls.push_back("SetStatusText " + std::string(text.utf8_str()));
}

void RecordingPages::UploadToolpack(const NAS& reply)
{
    calls.push_back("UploadToolpack " + std::string(reply.GetMAC1Text().utf8_str()));
}

void RecordingPages::ShowFirmwarePage(bool initDisk)
{
    calls.push_back(std::string("ShowFirmwarePage ") + (initDisk ? "1" : "0"));
}

// Counts exact matches of whole recorded lines, arguments included, so "SetGauge 50" does not
// match "SetGauge 5".
size_t RecordingPages::Count(const std::string& call) const
{
    size_t n = 0;
    for (const std::string& c : calls)
        if (c == call)
            ++n;
    return n;
}
