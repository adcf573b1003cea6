// The progress bar: a framed track and a fill, both across the whole box.
#include "HDKGauge.h"

#include <wx/dcbuffer.h>

#include <algorithm>

#include "Palette.h"

// The range is held at 1 or more, so FillWidth never divides by zero. The given size also becomes
// the minimum size, so a sizer cannot shrink the bar below it.
HDKGauge::HDKGauge(wxWindow* parent, wxWindowID id, int range, const wxPoint& position,
                   const wxSize& size)
    : wxControl(parent, id, position, size, wxBORDER_NONE), m_range(std::max(1, range))
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetMinSize(size);
    Bind(wxEVT_PAINT, &HDKGauge::OnPaint, this);
}

void HDKGauge::SetRange(int range)
{
    m_range = std::max(1, range);
    // Pulls the value into the new range. For example, with a value of 80, a new range of 50 gives
    // 50, which is a full bar.
    m_value = std::min(m_value, m_range);
    Refresh(false);
}

void HDKGauge::SetValue(int value)
{
    // Clamps the value to 0..m_range. An unchanged value returns early and skips the repaint.
    value = std::max(0, std::min(m_range, value));
    if (value == m_value)
        return;
    m_value = value;
    Refresh(false);
}

int HDKGauge::FillWidth() const
{
    // The 1-pixel frame on each side is left out of the width. The product is taken in long long
    // so that inner times value cannot overflow int. For example, at 102 pixels wide and a value
    // of 30 out of 60, inner is 100 and the fill is 50.
    const int inner = std::max(0, GetClientSize().x - 2);
    return static_cast<int>(static_cast<long long>(inner) * m_value / m_range);
}

bool HDKGauge::Enable(bool enable)
{
    const bool changed = wxControl::Enable(enable);
    // Always repaints, because the fill colour follows the enabled state.
    Refresh(false);
    return changed;
}

wxSize HDKGauge::DoGetBestSize() const
{
    return wxSize(100, 14);
}

void HDKGauge::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    const wxSize size = GetClientSize();
    const bool on = IsThisEnabled();
    dc.SetPen(wxPen(Palette::GAUGE_FRAME));
    dc.SetBrush(wxBrush(Palette::GAUGE_TRACK));
    dc.DrawRectangle(0, 0, size.x, size.y);
    const int fill = FillWidth();
    // The fill is drawn only when there is a value and the frame leaves at least one row inside
    // it.
    if (fill > 0 && size.y > 2) {
        const wxColour& colour = on ? Palette::GAUGE_FILL : Palette::GAUGE_FILL_DONE;
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(colour));
        dc.DrawRectangle(1, 1, fill, size.y - 2);
        // A lighter top half gives the bar some depth.
        dc.SetBrush(wxBrush(colour.ChangeLightness(125)));
        dc.DrawRectangle(1, 1, fill, (size.y - 2) / 2);
    }
}
