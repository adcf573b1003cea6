// The upload job record.
#include "xFerryFTPJob.h"

xFerryFTPJob::xFerryFTPJob()
    : m_port(21), m_transferred(0), m_total(0), m_state(JOB_QUEUED), m_mediaType(MEDIA_OTHER),
      m_gauge(nullptr), m_percentText(nullptr), m_actionButton(nullptr), m_stopButton(nullptr),
      m_id(0), m_fault(FAULT_NONE), m_started(false), m_startedSize(0), m_startedTime(0),
      m_temporary(false)
{}

bool HasCommandBreak(const wxString& text)
{
    for (wxUniChar c : text)
        if (c == '\r' || c == '\n' || c == 0)
            return true;
    return false;
}
