// The wizard's share page: which of the device's standard shares become drive letters.
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

#include "HDKWizardPage.h"

class wxCheckBox;

class HDKConfigWiz_Mount : public HDKWizardPage
{
public:
    explicit HDKConfigWiz_Mount(wxWindow* parent);

    // The checked shares' translated names in box order, joined with ",": what the summary shows.
    wxString GetSelectedShares() const;
    // The checked shares' own names ("admin", "public", ...): what the device calls them.
    wxArrayString GetSelectedShareNames() const;
    // Unchecks all five boxes.
    void ClearSelection();

    void OnNext(wxCommandEvent& event) override;
    void PaintPage(wxDC& dc) override;

    wxCheckBox* GetShareBox(int k) const { return m_shareBox[k]; }

private:
    wxCheckBox* m_shareBox[5] = {};
};
