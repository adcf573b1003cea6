// The network picture page: a bare page until its own work builds it.
#pragma once

#include <wx/string.h>

#include "HDKPageBase.h"
#include "TopologyPageReport.h"

class HDKTopologyDlg : public HDKPageBase, public TopologyPageReport
{
public:
    explicit HDKTopologyDlg(wxWindow* parent);
    // Left for this page's own work: does nothing yet.
    void StartDiscovery();
    // Left for this page's own work: does nothing yet.
    void UpdateDeviceSlots() override;
};
