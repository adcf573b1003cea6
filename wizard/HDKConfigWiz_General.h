// The wizard's host name and time zone page of the Manual runs.
#pragma once

#include <wx/string.h>

#include "HDKWizardPage.h"

class wxComboBox;
class wxTextCtrl;

class HDKConfigWiz_General : public HDKWizardPage
{
public:
    explicit HDKConfigWiz_General(wxWindow* parent);

    // Selects the entry of the PC's current offset from UTC.
    void SelectLocalTimeZone();
    // The host name field := the selected device's host name.
    void LoadHostname();
    // The text the time-zone list shows, and the table row it stands for.
    wxString GetTimeZoneText() const;
    int GetTimeZoneSelection() const;

    void OnNext(wxCommandEvent& event) override;
    void PaintPage(wxDC& dc) override;

    wxTextCtrl* GetHostnameField() const { return m_hostname; }
    wxComboBox* GetTimeZoneBox() const { return m_timeZone; }

private:
    wxTextCtrl* m_hostname = nullptr;
    wxComboBox* m_timeZone = nullptr;
};
