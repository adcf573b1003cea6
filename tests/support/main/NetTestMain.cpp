// Entry of net_tests: a console toolkit application in a private network
// namespace, so socket events are delivered and no packet leaves the test.
#include <gtest/gtest.h>

#include <wx/init.h>

#include "TestProgram.h"

int main(int argc, char** argv)
{
    if (const auto exitCode = hdktest::StartTestProgram(argc, argv, "net_tests"))
        return *exitCode;
    wxInitializer init(argc, argv);
    if (!init.IsOk())
        return 1;
    hdktest::PrepareToolkitForTests();
    return RUN_ALL_TESTS();
}
