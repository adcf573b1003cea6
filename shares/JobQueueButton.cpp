// Row buttons of the job page.
#include "JobQueueButton.h"

JobQueueButton::JobQueueButton(wxWindow* parent, const wxBitmap& picture, const wxBitmap& hover)
    : wxBitmapButton(parent, wxID_ANY, picture, wxDefaultPosition,
                     picture.IsOk() ? picture.GetSize() : wxDefaultSize,
                     wxBU_EXACTFIT | wxBORDER_NONE | wxTRANSPARENT_WINDOW)
{
    if (hover.IsOk())
        SetBitmapHover(hover);
}

void JobQueueButton::SetPictures(const wxBitmap& picture, const wxBitmap& hover)
{
    if (!picture.IsOk())
        return;
    SetBitmapLabel(picture);
    if (hover.IsOk())
        SetBitmapHover(hover);
    SetSize(picture.GetSize());
}
