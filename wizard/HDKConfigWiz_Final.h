// The wizard's final page: back to the device page, or straight to the device's shares.
#pragma once

#include <wx/bitmap.h>
#include <wx/string.h>

#include "HDKWizardPage.h"

class wxBitmapButton;

enum { ID_FINAL_FINISH = 5889, ID_FINAL_OPEN_SHARES = 5890 };

class HDKConfigWiz_Final : public HDKWizardPage
{
public:
    explicit HDKConfigWiz_Final(wxWindow* parent);

    // Says whether the device applied every setting: the wizard's texts for a successful run,
    // what was not done and what the user can do after a failure.
    void ShowOutcome(bool applied);

    void OnButtonFinish(wxCommandEvent& event);
    void OnButtonOpenShares(wxCommandEvent& event);
    void PaintPage(wxDC& dc) override;
    // Finish stands where Next stands on other pages.
    wxWindow* EnterButton() const override;

private:
    wxBitmap m_arrow;
    wxString m_runSubtitle; // the run's subtitle while a failure's stands in its place
    wxBitmapButton* m_finishButton = nullptr;
    wxBitmapButton* m_openSharesButton = nullptr;

    wxDECLARE_EVENT_TABLE();
};
