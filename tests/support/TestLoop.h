// Runs the toolkit's event loop inside a test until a condition holds.
#pragma once

#include <functional>

namespace hdktest {

// Dispatches events (sockets, timers, windows) for about ms milliseconds.
void Pump(int ms);

// Dispatches events until done() is true or ms milliseconds have passed;
// returns done()'s last answer.
bool WaitFor(const std::function<bool()>& done, int ms);

} // namespace hdktest
