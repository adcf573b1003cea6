// The start-up the test programs that open sockets share.
#include "TestProgram.h"

#include <gtest/gtest.h>

#include <wx/debug.h>
#include <wx/log.h>
#include <wx/socket.h>
#include <wx/string.h>

#include <cstdio>

#include "Isolation.h"

namespace hdktest {

namespace {

// Reports a failed toolkit assertion as a non-fatal failure at the assertion's own file and line,
// so the running test goes on and shows every such failure.
void FailOnAssert(const wxString& file, int line, const wxString& func, const wxString& cond,
                  const wxString& msg)
{
    ADD_FAILURE_AT(file.utf8_str().data(), line)
        << "wx assertion in " << func.utf8_str().data() << ": " << cond.utf8_str().data() << " "
        << msg.utf8_str().data();
}

} // namespace

std::optional<int> StartTestProgram(int& argc, char** argv, const char* program)
{
    testing::InitGoogleTest(&argc, argv);
    if (testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS(); // lists them and runs none
    // Any failure to enter the namespace ends the program with exit code 1 before any test runs.
    if (!EnterPrivateNetwork()) {
        std::fprintf(stderr,
                     "%s: cannot enter a private network namespace (run as root, inside "
                     "scripts/test)\n",
                     program);
        return 1;
    }
    return std::nullopt;
}

void PrepareToolkitForTests()
{
    // SetActiveTarget returns the target it replaces, which the caller owns, so it is deleted
    // here.
    delete wxLog::SetActiveTarget(new wxLogStderr);
    wxLog::SetVerbose(true);
    wxSetAssertHandler(FailOnAssert);
    wxSocketBase::Initialize();
}

} // namespace hdktest
