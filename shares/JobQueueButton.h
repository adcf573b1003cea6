// A row button of the job page that knows which job it acts on.
#pragma once

#include <wx/bmpbuttn.h>

#include "xFerryFTPJob.h"

class JobQueueButton : public wxBitmapButton
{
public:
    JobQueueButton(wxWindow* parent, const wxBitmap& picture, const wxBitmap& hover);

    // The job of the row the button shows now; 0 for none. An identity, not a list
    // position, so a row that moved never acts on another job.
    JobId GetJobId() const { return m_jobId; }
    void SetJobId(JobId id) { m_jobId = id; }

    // Shows picture and hover picture, sized to the picture.
    void SetPictures(const wxBitmap& picture, const wxBitmap& hover);

private:
    JobId m_jobId = 0;
    wxBitmap m_picture; // the picture shown, whose focus ring the button holds
};
