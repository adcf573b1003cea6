// The drive-mapping page: a bare page until its own work builds it.
#pragma once

#include <wx/string.h>

#include "HDKPageBase.h"

class HDKMountNetDrive : public HDKPageBase
{
public:
    explicit HDKMountNetDrive(wxWindow* parent);
    // Shown: the selected device's shares and the free drive names.
    void OnPageShown() override;
    // Left for this page's own work: does nothing yet.
    void SetHostname(const wxString& hostname);
    // Left for this page's own work: does nothing yet.
    void SetIP(const wxString& ip);
    // Left for this page's own work: does nothing yet.
    void LoadDriveLetters();
    // Left for this page's own work: does nothing yet.
    void LoadShares();
    // Left for this page's own work: does nothing yet.
    void LoadMappedDrives();
    // Left for this page's own work: does nothing yet.
    void CreateDriveCombo();
    // Left for this page's own work: does nothing yet.
    void CreateShareCombo();
};
