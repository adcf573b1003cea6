// What the controller tells the wizard's network check page.
#pragma once

class NAS;

// Implemented by the network check page; called for ConfigNetwork replies that echo the
// task "WizardNetworkSetting" while the controller accepts network replies.
class CheckNetPageReport
{
public:
    virtual ~CheckNetPageReport() = default;
    // The device took the settings; the record is the decoded reply, valid during the call only.
    virtual void OnNetworkSetDone(const NAS& reply) = 0;
    // The device reported status 2 (Config Failed).
    virtual void OnNetworkSetFailed() = 0;
};
