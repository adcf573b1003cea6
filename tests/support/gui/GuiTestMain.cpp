// Entry of gui_tests: a private network namespace, a throw-away home folder,
// the build folder as working folder (pictures under resource/), a stderr log
// and an assert handler that fails the test instead of opening a box.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/toplevel.h>

#include <filesystem>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "HPTAppBase.h"
#include "TestProgram.h"

#include <X11/Xlib.h>

namespace {

// The application pages see while a test runs: a controller with no sockets and a
// data folder of its own in the throw-away home.
class GuiTestApp : public HPTAppBase
{
public:
    bool OnInit() override { return true; }
};

std::string MakeTemporaryHome()
{
    char pattern[] = "/tmp/hdk-gui-XXXXXX";
    const char* dir = mkdtemp(pattern);
    if (!dir)
        return {};
    const std::string home = dir;
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
    setenv("XDG_DATA_HOME", (home + "/.local/share").c_str(), 1);
    setenv("XDG_CACHE_HOME", (home + "/.cache").c_str(), 1);
    return home;
}

// Starts a display of this process's own, so parallel tests never paint
// over each other's windows or screenshots. Returns the server's pid.
pid_t StartOwnDisplay()
{
    int fds[2];
    if (pipe(fds) != 0)
        return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        const std::string fd = std::to_string(fds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten",
               "tcp", "-noreset", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    // The server writes its display number and a newline once it listens.
    std::string number;
    char c = 0;
    while (pid > 0) {
        const ssize_t got = read(fds[0], &c, 1);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0 || c == '\n')
            break;
        number += c;
    }
    close(fds[0]);
    if (number.empty())
        return -1;
    setenv("DISPLAY", (":" + number).c_str(), 1);
    return pid;
}

} // namespace

int main(int argc, char** argv)
{
    if (const auto exitCode = hdktest::StartTestProgram(argc, argv, "gui_tests"))
        return *exitCode;
    const std::string home = MakeTemporaryHome();
    if (home.empty() || chdir(HDK_BUILD_DIR) != 0) {
        std::fprintf(stderr, "gui_tests: cannot prepare the home or working folder\n");
        return 1;
    }

    // Under load a new Xvfb sometimes fails to compile its keymap and quits:
    // a display counts only once a client could connect to it.
    pid_t display = -1;
    for (int attempt = 0; attempt < 3 && display < 0; ++attempt) {
        display = StartOwnDisplay();
        if (display < 0)
            continue;
        if (Display* x = XOpenDisplay(nullptr)) {
            XCloseDisplay(x);
            break;
        }
        kill(display, SIGTERM);
        waitpid(display, nullptr, 0);
        display = -1;
    }
    if (display < 0)
        std::fprintf(stderr, "gui_tests: no display of our own, using DISPLAY=%s\n",
                     getenv("DISPLAY") ? getenv("DISPLAY") : "");

    auto* app = new GuiTestApp;
    app->m_dataDir = wxString::FromUTF8(home + "/test-app");
    mkdir(app->m_dataDir.fn_str(), 0755);
    wxApp::SetInstance(app);
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) {
        std::fprintf(stderr, "gui_tests: the toolkit did not start (is DISPLAY set?)\n");
        return 1;
    }
    g_App = app;
    hdktest::PrepareToolkitForTests();
    wxInitAllImageHandlers();

    const int result = RUN_ALL_TESTS();

    for (wxWindow* top : wxTopLevelWindows)
        top->Destroy();
    wxTheApp->ProcessIdle();
    wxEntryCleanup();
    if (display > 0) {
        kill(display, SIGTERM);
        waitpid(display, nullptr, 0);
    }
    std::filesystem::remove_all(home);
    return result;
}
