// The wizard firmware page: the path of a firmware file, typed or chosen with the browse button.
#pragma once

#include <wx/string.h>

#include "HDKWizardPage.h"

class wxBitmapButton;
class wxTextCtrl;

enum { ID_FW_BROWSE = 6145 };

class HDKConfigWiz_FW : public HDKWizardPage
{
public:
    explicit HDKConfigWiz_FW(wxWindow* parent);

    // The path as it stands in the field; the confirm page checks it again.
    wxString GetFirmwarePath() const;

    void OnButtonBrowse(wxCommandEvent& event);
    void OnNext(wxCommandEvent& event) override;
    void PaintPage(wxDC& dc) override;

private:
    // The path field: a text field, and the page's own browse button opens the file dialog.
    wxTextCtrl* m_picker;
    wxBitmapButton* m_browseButton;

    wxDECLARE_EVENT_TABLE();
};
