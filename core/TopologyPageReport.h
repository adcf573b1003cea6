// What the controller tells the network picture page.
#pragma once

// Implemented by the network picture page; the controller calls it after it stored a
// Discover or Configuration reply.
class TopologyPageReport
{
public:
    virtual ~TopologyPageReport() = default;
    // Rebuild the wired and wireless device slots from the controller's maps.
    virtual void UpdateDeviceSlots() = 0;
};
