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
    // Two sessions, one flooded by 1,000 senders and one by 4,000; then blocks of replies from
    // further senders are timed on each in turn, and the fastest block of each counts (the
    // machine may be busy with other work meanwhile).
    const size_t FLOODS[2] = {1000, 4000};
    const size_t BLOCK = 50;
    const size_t BLOCKS = 20;
    std::vector<std::string> addresses;
    std::vector<ByteString> replies;
    for (size_t i = 0; i < FLOODS[1] + BLOCK * BLOCKS; ++i) {
        addresses.push_back(SenderAddress(i));
        replies.push_back(DiscoverListing(addresses.back().c_str()));
    }
    const auto receive = [&](Session& s, size_t from, size_t to) {
        for (size_t i = from; i < to; ++i)
            s.Receive(replies[i], addresses[i].c_str());
    };

    ContestLog log;
    Session sessions[2];
    for (size_t k = 0; k < 2; ++k) {
        sessions[k].Answered(true);
        sessions[k].m_ctrl.SendDiscover();
        sessions[k].Receive(DiscoverListing(ADDRESS_A), ADDRESS_A);
        receive(sessions[k], 0, FLOODS[k]);
    }
    using Clock = std::chrono::steady_clock;
    double fastest[2] = {1e30, 1e30};
    for (size_t b = 0; b < BLOCKS; ++b) {
        for (size_t k = 0; k < 2; ++k) {
            const auto start = Clock::now();
            receive(sessions[k], FLOODS[k] + b * BLOCK, FLOODS[k] + (b + 1) * BLOCK);
            const double us =
                std::chrono::duration<double, std::micro>(Clock::now() - start).count();
            fastest[k] = std::min(fastest[k], us / BLOCK);
        }
    }
    std::printf("a reply at 1,000 senders: %.2f us, at 4,000: %.2f us (%.2fx)\n", fastest[0],
                fastest[1], fastest[1] / fastest[0]);
    EXPECT_LT(fastest[1], 1.8 * fastest[0]);
    for (Session& s : sessions) {
        EXPECT_GE(s.Rivals().size(), 2u);
        EXPECT_LE(s.Rivals().size(), DeviceClaims::MAX_RIVALS);
        EXPECT_EQ(SEND_CONTESTED, s.m_ctrl.SendAuth("admin", "pw", false, false));
    }
    // The warning names a bounded number of hosts, and is not written for every reply.
    EXPECT_LE(log.warnings, 2 * DeviceClaims::MAX_RIVALS);
    EXPECT_LT(log.longest, 20u * DeviceClaims::MAX_RIVALS + 300u);
}
