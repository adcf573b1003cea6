// The drop window's transfer speed over the last minute: bytes of each second, the
// graph values drawn from them and the speed text. Window-free, so it is tested alone.
#pragma once

#include <array>
#include <cstdint>

#include <wx/string.h>

class xFerrySpeedGraph
{
public:
    static constexpr int SECONDS = 60;
    // Graph values run from 0 to this height in pixels.
    static constexpr int HEIGHT = 40;

    xFerrySpeedGraph();

    // One second passed. Idle: the history moves on with a 0 and the graph values stay.
    // Busy: the history moves on with the bytes of that second and the graph is scaled
    // anew against the largest value of the minute.
    void Tick(bool idle, std::uint64_t bytes);

    // Bytes of the second k seconds ago (0 is the newest).
    std::uint64_t History(int k) const { return m_history[k]; }
    // The graph's height for second k, 0 to HEIGHT.
    int GraphValue(int k) const { return m_graph[k]; }
    // The newest second's speed: "%d KB/s", or "%d MB/s" above 1024 KB.
    wxString SpeedText() const;

private:
    std::array<std::uint64_t, SECONDS> m_history;
    std::array<int, SECONDS> m_graph;
};
