// The one-second wait a page runs while a device answers: a tick count, its limit and the page's timer.
#pragma once

class wxTimer;

// Tick limits of the waiting pages.
constexpr int START_WAIT_TICKS = 20;
constexpr int CHECKNET_WAIT_TICKS = 40;
constexpr int GOSETUP_WAIT_TICKS = 120;

class PageWait
{
public:
    // The timer is the page's own (borrowed); without one the wait is driven by Tick() alone.
    explicit PageWait(wxTimer* timer = nullptr) : m_timer(timer) {}

    // Count 0, the limit, and the timer started at one second, repeating.
    void Arm(int limit);
    // Ends the wait: the timer stops and later ticks count nothing.
    void Stop();
    // Back to a count of 0 (a sign of life such as a Progress packet).
    void ResetCount() { m_count = 0; }

    // One tick without an answer: counts it and returns true when the wait has just timed
    // out, that is when the count exceeds the limit; the wait is then stopped.
    bool Tick();

    bool IsWaiting() const { return m_waiting; }
    int GetCount() const { return m_count; }

private:
    wxTimer* m_timer;
    int m_count = 0;
    int m_limit = 0;
    bool m_waiting = false;
};
