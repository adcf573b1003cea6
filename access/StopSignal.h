// A stop asked for from another thread, as a flag and as a descriptor that poll() can watch,
// so a worker blocked on a silent server wakes at once.
#pragma once

#include <atomic>

class StopSignal
{
public:
    StopSignal();
    ~StopSignal();
    StopSignal(const StopSignal&) = delete;
    StopSignal& operator=(const StopSignal&) = delete;

    // Asks for the stop: the descriptor becomes readable and stays so until Clear.
    void Set();
    void Clear();
    bool IsSet() const { return m_set.load(); }
    // Readable while the stop is set; -1 when the system gave no descriptor (then only the
    // flag tells, and waits end at their own time-outs).
    int Fd() const { return m_fd; }

private:
    std::atomic<bool> m_set{false};
    int m_fd;
};
