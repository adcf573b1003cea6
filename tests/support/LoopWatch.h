// Watches an event loop answer: a repeating timer that keeps the longest gap between its ticks.
#pragma once

#include <wx/timer.h>

#include <chrono>

namespace hdktest {

// Ticks every few milliseconds from construction on; a handler that holds the loop longer
// shows as a gap that long.
class LoopWatch : public wxTimer
{
public:
    explicit LoopWatch(int everyMs = 10);
    ~LoopWatch() override;

    // The longest time between two ticks (or since the last one) so far, in milliseconds.
    long LongestGapMs() const;
    // How often it ticked so far.
    int Ticks() const { return m_ticks; }

    void Notify() override;

private:
    using Clock = std::chrono::steady_clock;
    Clock::time_point m_last;
    Clock::duration m_longest{};
    int m_ticks = 0;
};

} // namespace hdktest
