// The wizard network check page: a bare page until its own work builds it.
#pragma once

#include <wx/string.h>

#include "CheckNetPageReport.h"
#include "HDKPageBase.h"

class HDKConfigWiz_CheckNet : public HDKPageBase, public CheckNetPageReport
{
public:
    explicit HDKConfigWiz_CheckNet(wxWindow* parent);
    // Left for this page's own work: do nothing yet.
    void OnNetworkSetDone(const NAS& reply) override;
    void OnNetworkSetFailed() override;
};
