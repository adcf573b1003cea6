// The wizard type page: a Default configuration applied at once, or a Manual one step by step.
#pragma once

#include <wx/bitmap.h>
#include <wx/string.h>

#include "HDKWizardPage.h"

class wxRadioButton;

enum { ID_WIZTYPE_DEFAULT = 4865, ID_WIZTYPE_MANUAL = 4866 };

class HDKConfigWiz_WizType : public HDKWizardPage
{
public:
    explicit HDKConfigWiz_WizType(wxWindow* parent);

    // The Default radio, read live by the pages after this one.
    bool IsDefault() const;

    void OnNext(wxCommandEvent& event) override;
    void PaintPage(wxDC& dc) override;

private:
    // The pending record's settings of a Default run.
    void FillDefaults();
    // The subtitles of the pages on the chosen path.
    void SetSubtitles(int column);

    wxBitmap m_arrowPicture;
    wxRadioButton* m_default;
    wxRadioButton* m_manual;
};
