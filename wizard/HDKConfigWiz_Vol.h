// The wizard's volume page: the two disk slots' sizes and the layout of the volume.
#pragma once

#include <cstdint>

#include <wx/bitmap.h>
#include <wx/string.h>

#include "DiskLayout.h"
#include "HDKWizardPage.h"

class wxComboBox;

enum { ID_VOL_TYPE = 7425 };

class HDKConfigWiz_Vol : public HDKWizardPage
{
public:
    explicit HDKConfigWiz_Vol(wxWindow* parent);

    // Takes the selected device's disks: slot sizes, the layouts they allow and the preset one.
    void LoadDisks();
    void OnComboType(wxCommandEvent& event);

    void OnNext(wxCommandEvent& event) override;
    void PaintPage(wxDC& dc) override;

    wxString GetDisk1Text() const { return m_disk1Text; }
    wxString GetDisk2Text() const { return m_disk2Text; }
    wxString GetTotalText() const { return m_totalText; }

private:
    // The chosen layout's picture and capacity.
    void ShowLayout(int layout);

    wxBitmap m_layoutPicture;
    wxString m_disk1Text;
    wxString m_disk2Text;
    wxString m_totalText;
    uint32_t m_diskCount = 0;
    wxComboBox* m_layout = nullptr;
    DiskLayout m_disks;

    wxDECLARE_EVENT_TABLE();
};
