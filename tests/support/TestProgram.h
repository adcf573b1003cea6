// What the entries of the test programs that open sockets share: the test options, a private
// network, and the toolkit's log and assertions turned toward the test.
#pragma once

#include <optional>

namespace hdktest {

// Reads the test options and, unless the run only lists the tests, enters a private network
// namespace (saying why not, under the program's name). Returns the exit code when the
// program is to end at once.
std::optional<int> StartTestProgram(int& argc, char** argv, const char* program);

// Once the toolkit runs: log lines go to stderr, verbose ones too; a failed toolkit
// assertion fails the running test instead of opening a box; sockets are ready.
void PrepareToolkitForTests();

} // namespace hdktest
