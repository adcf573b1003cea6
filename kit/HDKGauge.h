// A progress bar drawn by us across its whole box.
#pragma once

#include <wx/control.h>

// Takes wxGauge's place where a bar must read as a bar: the toolkit's theme draws its
// gauge as a thin line at the bottom of the box and a disabled one without fill. This
// one fills its whole height, from the left over the part done; disabled it keeps its
// fill in a quieter colour, so a finished job still shows a full bar. Values outside
// the range are taken to its nearest end.
class HDKGauge : public wxControl
{
public:
    HDKGauge(wxWindow* parent, wxWindowID id, int range, const wxPoint& position,
             const wxSize& size);

    void SetRange(int range);
    void SetValue(int value);
    int GetValue() const { return m_value; }

    // The width of the fill inside the track, in pixels.
    int FillWidth() const;

    bool Enable(bool enable = true) override;
    bool AcceptsFocus() const override { return false; }

private:
    void OnPaint(wxPaintEvent& event);
    wxSize DoGetBestSize() const override;

    int m_range;
    int m_value = 0;
};
