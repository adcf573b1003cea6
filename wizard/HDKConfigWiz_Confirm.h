// The wizard's confirm page: the summary of what will be applied, and the start of the apply step.
#pragma once

#include <wx/bitmap.h>
#include <wx/string.h>

#include "HDKWizardPage.h"

class HDKConfigWiz_Confirm : public HDKWizardPage
{
public:
    explicit HDKConfigWiz_Confirm(wxWindow* parent);

    // Fills the summary from the pending record and the other pages, and stamps the pending
    // record with the PC's date and time (one reading of the clock).
    void PrepareSummary();

    void OnNext(wxCommandEvent& event) override;
    // Next erases the disks: never on Enter alone.
    bool NextNeedsIntent() const override { return true; }
    void PaintPage(wxDC& dc) override;

    // The summary values in row order: name, time zone, time, network, volume, shares, users.
    wxString GetSummaryValue(int row) const;
    bool ShowsFirmwareLine() const { return m_showFirmwareLine; }

private:
    wxBitmap m_arrow;
    wxBitmap m_warningPicture;
    bool m_showFirmwareLine = false;
    wxString m_summaryName;
    wxString m_summaryTimeZone;
    wxString m_summaryTime;
    wxString m_summaryNetwork;
    wxString m_summaryVolume;
    wxString m_summaryShares;
    wxString m_summaryUsers;
};
