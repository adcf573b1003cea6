// The event loop's longest gap between the ticks of a repeating timer.
#include "LoopWatch.h"

#include <algorithm>

namespace hdktest {

LoopWatch::LoopWatch(int everyMs) : m_last(Clock::now())
{
    Start(everyMs);
}

LoopWatch::~LoopWatch()
{
    Stop();
}

long LoopWatch::LongestGapMs() const
{
    const Clock::duration longest = std::max(m_longest, Clock::now() - m_last);
    return static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(longest).count());
}

void LoopWatch::Notify()
{
    const Clock::time_point now = Clock::now();
    m_longest = std::max(m_longest, now - m_last);
    m_last = now;
    ++m_ticks;
}

} // namespace hdktest
