// What the controller tells the device page.
#pragma once

// Implemented by the device page; the controller calls it when the saved device answered.
class DevicePageReport
{
public:
    virtual ~DevicePageReport() = default;
    // Repaint the whole page from the selected record.
    virtual void RepaintDevicePage() = 0;
};
