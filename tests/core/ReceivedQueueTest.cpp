// When the controller handles the datagrams its sockets read: on bytes alone, no socket opened.
#include <gtest/gtest.h>

#include <string>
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

protected:
    void DoLogText(const wxString& msg) override { handled += msg.Contains("pcode is ") ? 1 : 0; }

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
