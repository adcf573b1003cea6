// Row buttons of the job page.
#include "JobQueueButton.h"

#include "Pictures.h"

JobQueueButton::JobQueueButton(wxWindow* parent, const wxBitmap& picture, const wxBitmap& hover)
    : wxBitmapButton(parent, wxID_ANY, picture, wxDefaultPosition,
                     picture.IsOk() ? picture.GetSize() : wxDefaultSize,
                     wxBU_EXACTFIT | wxBORDER_NONE | wxTRANSPARENT_WINDOW)
{
    if (hover.IsOk())
        SetBitmapHover(hover);
    m_picture = picture;
    ShowFocusOn(this);
}

void JobQueueButton::SetPictures(const wxBitmap& picture, const wxBitmap& hover)
{
    if (!picture.IsOk())
        return;
    SetBitmapLabel(picture);
    if (hover.IsOk())
        SetBitmapHover(hover);
    // Rows hand their buttons from job to job: the focus ring is drawn again only when
    // the picture changes.
    if (!picture.IsSameAs(m_picture)) {
        m_picture = picture;
        ShowFocusOn(this);
    }
    SetSize(picture.GetSize());
}
