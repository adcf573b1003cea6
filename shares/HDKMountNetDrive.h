// The drive-mapping page: maps one share of the selected device to a free drive letter
// and lists the drive letters that already point to the device.
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

#include "HDKPageBase.h"

class wxBitmapButton;
class wxComboBox;
class wxListCtrl;
class wxListEvent;

enum { ID_MOUNT_OK = 5201, ID_MOUNT_LIST = 5203 };

class HDKMountNetDrive : public HDKPageBase
{
public:
    explicit HDKMountNetDrive(wxWindow* parent);

    // Shown: the selected device's shares, the drive letters and the device's mapped drives.
    void OnPageShown() override;
    void SetHostname(const wxString& hostname) { m_hostname = hostname; }
    void SetIP(const wxString& ip) { m_ip = ip; }
    wxString GetIP() const { return m_ip; }
    // Every letter from Z to A that is free (the highest becomes the default) or holds
    // a network connection ("X: \\host\share").
    void LoadDriveLetters();
    // The selected device's shares of permission "rw" or "r".
    void LoadShares();
    // The drive entries that point into the device: letter and share.
    void LoadMappedDrives();
    void CreateDriveCombo();
    void CreateShareCombo();
    // Maps the chosen share to the chosen letter and reports the result in a pop-up;
    // returns the result code.
    int Mount();

    void OnButtonOK(wxCommandEvent& event);
    void OnListItemActivated(wxListEvent& event);
    void PaintPage(wxDC& dc) override;
    void OnExit(wxCommandEvent& event) override;
    // OK stands where Next stands on other pages.
    wxWindow* EnterButton() const override;

    const wxArrayString& GetShareNames() const { return m_shareNames; }
    const wxArrayString& GetDriveEntries() const { return m_driveEntries; }
    wxString GetDefaultLetter() const { return m_defaultLetter; }

private:
    // The stored share login ("/Mount/Username", "/Mount/Password").
    void ReadMountLogin(wxString& user, wxString& password) const;

    wxArrayString m_shareNames;
    wxArrayString m_driveEntries;
    wxComboBox* m_shareBox = nullptr;
    wxComboBox* m_driveBox = nullptr;
    wxListCtrl* m_mappedList = nullptr;
    wxString m_defaultLetter;
    wxString m_hostname;
    wxString m_ip;
    wxBitmapButton* m_okButton = nullptr;
    // A mapping is under way: a second OK starts nothing.
    bool m_busy = false;

    wxDECLARE_EVENT_TABLE();
};
