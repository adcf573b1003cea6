// Entry of net_tests: a console toolkit application in a private network
// namespace, so socket events are delivered and no packet leaves the test.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/socket.h>

#include <cstdio>
#include <cstring>

#include "Isolation.h"

namespace {

void FailOnAssert(const wxString& file, int line, const wxString& func, const wxString& cond,
                  const wxString& msg)
{
    ADD_FAILURE_AT(file.utf8_str().data(), line)
        << "wx assertion in " << func.utf8_str().data() << ": " << cond.utf8_str().data() << " "
        << msg.utf8_str().data();
}

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();

    if (!hdktest::EnterPrivateNetwork()) {
        std::fprintf(stderr, "net_tests: cannot enter a private network namespace (run as root, "
                             "inside scripts/test)\n");
        return 1;
    }
    wxInitializer init(argc, argv);
    if (!init.IsOk())
        return 1;
    delete wxLog::SetActiveTarget(new wxLogStderr);
    wxLog::SetVerbose(true);
    wxSetAssertHandler(FailOnAssert);
    wxSocketBase::Initialize();
    return RUN_ALL_TESTS();
}
