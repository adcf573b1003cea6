// When the controller handles the datagrams its sockets read: on bytes alone, no socket opened.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <wx/log.h>

#include "HPTController.h"

namespace {

// Counts the datagrams handled: each one logs its packet code first.
class HandledCount : public wxLog
{
public:
    HandledCount() : m_previous(wxLog::SetActiveTarget(this)) {}
    ~HandledCount() override { wxLog::SetActiveTarget(m_previous); }
    int handled = 0;
    bool slow = false; // each datagram takes longer than a slice

protected:
    void DoLogText(const wxString& msg) override
    {
        if (!msg.Contains("pcode is "))
            return;
        ++handled;
        if (slow)
            std::this_thread::sleep_for(std::chrono::milliseconds(60));
    }

private:
    wxLog* m_previous;
};

} // namespace

TEST(ReceivedQueue, DatagramsArrivingAfterTheQueueWasEmptiedAreHandledAtOnce)
{
    // Each batch empties the queue well within a slice: the next one waits for no pause
    // (without a running application there is no timer that could handle it later).
    HandledCount log;
    HPTController ctrl;
    for (int batch = 1; batch <= 3; ++batch) {
        ctrl.QueueReceived(std::vector<HPTController::Received>(2, {nullptr, 0, {0x00, 0x42}}));
        EXPECT_EQ(2 * batch, log.handled) << "batch " << batch;
    }
}

TEST(ReceivedQueue, AfterASliceThatRanOutOfTimeTheRestWaitsForThePause)
{
    // The first datagram uses up the slice: the others wait for the timer, also those that
    // arrive meanwhile, so the event loop gets its turn.
    HandledCount log;
    log.slow = true;
    HPTController ctrl;
    ctrl.QueueReceived(std::vector<HPTController::Received>(3, {nullptr, 0, {0x00, 0x42}}));
    EXPECT_EQ(1, log.handled);
    ctrl.QueueReceived(std::vector<HPTController::Received>(1, {nullptr, 0, {0x00, 0x42}}));
    EXPECT_EQ(1, log.handled);
}
