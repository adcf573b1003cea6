// Starting a test's server programs as children and waiting for them to listen.
#pragma once

#include <string>
#include <vector>

namespace hdktest {

// Starts args[0] (a full path) with args; its standard output goes to outFd when given. With
// ownGroup the child leads a process group of its own, so the caller can end the program with
// the processes it forks. The child's pid, or -1.
int SpawnChild(std::vector<std::string> args, int outFd = -1, bool ownGroup = true);

// True when a TCP connection to address:port (dotted quad) is accepted.
bool Listens(const std::string& address, int port);

// Asks every 20 ms, at most tries times, whether address:port takes connections.
bool WaitUntilListening(const std::string& address, int port, int tries);

} // namespace hdktest
