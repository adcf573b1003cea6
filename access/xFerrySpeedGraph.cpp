// The drop window's speed history and graph scaling.
#include "xFerrySpeedGraph.h"

#include <algorithm>

xFerrySpeedGraph::xFerrySpeedGraph()
{
    m_history.fill(0);
    m_graph.fill(0);
}

void xFerrySpeedGraph::Tick(bool idle, std::uint64_t bytes)
{
    std::copy_backward(m_history.begin(), m_history.end() - 1, m_history.end());
    m_history[0] = idle ? 0 : bytes;
    if (idle)
        return;

    const std::uint64_t largest =
        std::max<std::uint64_t>(1, *std::max_element(m_history.begin(), m_history.end()));
    // history * 60 / (largest * 1.5) is history * 40 / largest; in 128 bits no byte
    // count can overflow it, so the graph never leaves 0 to 40.
    for (int k = 0; k < SECONDS; ++k)
        m_graph[k] =
            static_cast<int>(static_cast<unsigned __int128>(m_history[k]) * HEIGHT / largest);
}

wxString xFerrySpeedGraph::SpeedText() const
{
    const std::uint64_t kb = m_history[0] / 1024;
    if (kb > 1024)
        return wxString::Format("%llu MB/s", static_cast<unsigned long long>(kb / 1024));
    return wxString::Format("%llu KB/s", static_cast<unsigned long long>(kb));
}
