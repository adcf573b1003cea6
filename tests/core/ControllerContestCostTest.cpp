// What a flood of hosts answering for the selected device costs: each reply about as much as the
// first, and a bounded log. On bytes alone, no socket opened.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include <wx/log.h>

#include "ControllerPackets.h"
#include "ControllerSession.h"

namespace {

// Keeps the log off the terminal and counts the contest warnings.
class ContestLog : public wxLog
{
public:
    ContestLog() : m_previous(wxLog::SetActiveTarget(this)) {}
    ~ContestLog() override { wxLog::SetActiveTarget(m_previous); }
    size_t warnings = 0;
    size_t longest = 0;

protected:
    void DoLogText(const wxString& msg) override
    {
        if (!msg.Contains("More than one host answers"))
            return;
        ++warnings;
        longest = std::max(longest, msg.size());
    }

private:
    wxLog* m_previous;
};

// Sender number i: 10.100.x.y, none of them the device's.
std::string SenderAddress(size_t i)
{
    return "10.100." + std::to_string(i / 200) + "." + std::to_string(i % 200 + 2);
}

} // namespace

TEST(ControllerContestCost, AReplyCostsNoMoreWithTheSendersBeforeIt)
{
    const size_t SENDERS = 4400;
    const size_t BLOCK = 100; // replies timed together
    std::vector<std::string> addresses;
    std::vector<ByteString> replies;
    for (size_t i = 0; i < SENDERS; ++i) {
        addresses.push_back(SenderAddress(i));
        replies.push_back(DiscoverListing(addresses.back().c_str()));
    }

    ContestLog log;
    Session s;
    s.Answered(true);
    s.m_ctrl.SendDiscover();
    s.Receive(DiscoverListing(ADDRESS_A), ADDRESS_A);
    // The fastest block of replies from the 1,000th sender on, and from the 4,000th.
    using Clock = std::chrono::steady_clock;
    double fastest[2] = {1e30, 1e30};
    for (size_t i = 0; i < SENDERS; i += BLOCK) {
        const auto start = Clock::now();
        for (size_t j = i; j < i + BLOCK; ++j)
            s.Receive(replies[j], addresses[j].c_str());
        const double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
        if (i >= 1000 && i < 1400)
            fastest[0] = std::min(fastest[0], us / BLOCK);
        if (i >= 4000)
            fastest[1] = std::min(fastest[1], us / BLOCK);
    }
    std::printf("a reply at 1,000 senders: %.2f us, at 4,000: %.2f us (%.2fx)\n", fastest[0],
                fastest[1], fastest[1] / fastest[0]);
    EXPECT_LT(fastest[1], 1.8 * fastest[0]);
    EXPECT_GE(s.Rivals().size(), 2u);
    EXPECT_LE(s.Rivals().size(), DeviceClaims::MAX_RIVALS);
    EXPECT_EQ(SEND_CONTESTED, s.m_ctrl.SendAuth("admin", "pw", false, false));
    // The warning names a bounded number of hosts, and is not written for every reply.
    EXPECT_LE(log.warnings, DeviceClaims::MAX_RIVALS);
    EXPECT_LT(log.longest, 20u * DeviceClaims::MAX_RIVALS + 300u);
}
