// The drop window's speed arithmetic: the minute of history, the graph's scale and
// the speed text.
#include <gtest/gtest.h>

#include "xFerrySpeedGraph.h"

TEST(SpeedGraph, HistoryShiftsAndTheGraphScalesToTheLargestSecond)
{
    xFerrySpeedGraph graph;
    graph.Tick(false, 300);
    graph.Tick(false, 600);
    EXPECT_EQ(graph.History(0), 600u);
    EXPECT_EQ(graph.History(1), 300u);
    EXPECT_EQ(graph.GraphValue(0), 40);
    EXPECT_EQ(graph.GraphValue(1), 20);
    EXPECT_EQ(graph.GraphValue(2), 0);

    // Idle: zeros come in at the newest end, the graph stays as it was drawn.
    graph.Tick(true, 0);
    EXPECT_EQ(graph.History(0), 0u);
    EXPECT_EQ(graph.History(2), 300u);
    EXPECT_EQ(graph.GraphValue(0), 40);
    // A new transfer is drawn against the older values that remain.
    graph.Tick(false, 150);
    EXPECT_EQ(graph.GraphValue(0), 10);
    EXPECT_EQ(graph.GraphValue(2), 40);

    // The oldest second drops out after a minute.
    for (int i = 0; i < 59; ++i)
        graph.Tick(false, 0);
    EXPECT_EQ(graph.History(59), 150u);
    graph.Tick(false, 0);
    for (int k = 0; k < xFerrySpeedGraph::SECONDS; ++k) {
        EXPECT_EQ(graph.History(k), 0u);
        EXPECT_EQ(graph.GraphValue(k), 0) << "a stalled minute draws a flat graph";
    }
}

TEST(SpeedGraph, LargeTransfersStayInRange)
{
    // Over 4 GiB in a second and in between: no value leaves 0 to 40 or turns negative.
    xFerrySpeedGraph graph;
    const std::uint64_t huge = 5ull * 1024 * 1024 * 1024;
    graph.Tick(false, huge);
    graph.Tick(false, 3000000000ull);
    graph.Tick(false, huge / 2);
    EXPECT_EQ(graph.GraphValue(2), 40);
    EXPECT_EQ(graph.GraphValue(1), static_cast<int>(3000000000ull * 40 / huge));
    EXPECT_EQ(graph.GraphValue(0), 20);
    EXPECT_EQ(graph.SpeedText(), "2560 MB/s");
}

TEST(SpeedGraph, SpeedTextSwitchesToMegabytesAbove1024KB)
{
    struct Case
    {
        std::uint64_t bytes;
        const char* text;
    } cases[] = {
        {0, "0 KB/s"},
        {1023, "0 KB/s"},
        {1024 * 1024, "1024 KB/s"},
        {1025 * 1024 - 1, "1024 KB/s"},
        {1025 * 1024, "1 MB/s"},
        {1500 * 1024, "1 MB/s"},
        {2048 * 1024 + 5000, "2 MB/s"},
    };
    for (const auto& c : cases) {
        xFerrySpeedGraph graph;
        graph.Tick(false, c.bytes);
        EXPECT_EQ(graph.SpeedText(), c.text) << c.bytes;
    }
}
