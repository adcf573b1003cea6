// The one-second wait of the waiting pages.
#include "PageWait.h"

#include <wx/timer.h>

void PageWait::Arm(int limit)
{
    m_count = 0;
    m_limit = limit;
    m_waiting = true;
    if (m_timer != nullptr)
        m_timer->Start(1000, wxTIMER_CONTINUOUS);
}

void PageWait::Stop()
{
    m_waiting = false;
    if (m_timer != nullptr)
        m_timer->Stop();
}

bool PageWait::Tick()
{
    if (!m_waiting)
        return false;
    // The count runs from 1 up to the limit first, so with a limit of 20 the 21st tick is the one
    // that returns true.
    if (++m_count <= m_limit)
        return false;
    Stop();
    return true;
}
