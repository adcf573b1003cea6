// A window manager on the test's own display, for tests where keyboard focus matters: on a
// bare X server a new top-level window never gets the keyboard.
#pragma once

namespace hdktest {

class WindowManager
{
public:
    // Starts openbox and waits until it manages the screen; IsUp() tells whether it did.
    WindowManager();
    ~WindowManager();
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

    bool IsUp() const { return m_up; }

private:
    int m_pid = -1;
    bool m_up = false;
};

} // namespace hdktest
