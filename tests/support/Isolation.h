// Puts a test process into a network namespace of its own, so nothing it
// sends can reach any network but loopback and the test hosts it builds; and
// into a mount namespace of its own for tests that mount.
#pragma once

namespace hdktest {

// Enters a fresh network namespace with loopback up. Returns false (and the
// caller must not open sockets) when the kernel refuses.
bool EnterPrivateNetwork();

// True when this process's network namespace holds no interface but "lo".
bool OnlyLoopback();

// Enters a mount namespace of its own, so what the test mounts (a small full or read-only
// folder) is seen by no other process and goes with it. False when the kernel refuses.
bool EnterPrivateMounts();

} // namespace hdktest
