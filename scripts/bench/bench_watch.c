/* Starts a program and reports how long it takes until its window is painted
 * in the middle of the screen (the first painted frame), and the program's
 * peak resident memory. Usage: bench_watch PROGRAM [ARGS...]
 * Prints: first_paint_ms=<ms> peak_rss_kb=<kB> exit_ms=<ms from SIGTERM to its end,
 * -1 when it had not ended after 60 s and was killed> */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double now_ms(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

/* Share of pixels in the central 400 x 300 band that are not black. */
static double painted_share(Display* d)
{
    const int w = 400, h = 300;
    const int x = (DisplayWidth(d, 0) - w) / 2, y = (DisplayHeight(d, 0) - h) / 2;
    XImage* img = XGetImage(d, DefaultRootWindow(d), x, y, w, h, AllPlanes, ZPixmap);
    if (!img)
        return 0;
    long lit = 0;
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            lit += (XGetPixel(img, i, j) & 0xffffff) != 0;
    XDestroyImage(img);
    return (double)lit / (w * h);
}

int main(int argc, char** argv)
{
    if (argc < 2) {
        fprintf(stderr, "usage: bench_watch PROGRAM [ARGS...]\n");
        return 2;
    }
    Display* d = XOpenDisplay(NULL);
    if (!d) {
        fprintf(stderr, "bench_watch: no display\n");
        return 1;
    }
    if (painted_share(d) > 0.01) {
        fprintf(stderr, "bench_watch: the screen is not empty\n");
        return 1;
    }
    const double start = now_ms();
    const pid_t pid = fork();
    if (pid == 0) {
        execvp(argv[1], argv + 1);
        _exit(127);
    }
    double painted = -1;
    while (now_ms() - start < 30000) {
        if (painted_share(d) > 0.95) {
            painted = now_ms() - start;
            break;
        }
        if (waitpid(pid, NULL, WNOHANG) == pid) {
            fprintf(stderr, "bench_watch: %s ended before painting\n", argv[1]);
            return 1;
        }
        usleep(500);
    }
    /* Let it settle, then end it as the session would. */
    usleep(1500 * 1000);
    const double term = now_ms();
    kill(pid, SIGTERM);
    int status = 0;
    struct rusage usage;
    memset(&usage, 0, sizeof usage);
    double exited = -1;
    while (now_ms() - term < 60000) {
        if (wait4(pid, &status, WNOHANG, &usage) == pid) {
            exited = now_ms() - term;
            break;
        }
        usleep(1000);
    }
    if (exited < 0) {
        kill(pid, SIGKILL);
        wait4(pid, &status, 0, &usage);
    }
    XCloseDisplay(d);
    if (painted < 0) {
        fprintf(stderr, "bench_watch: no painted window within 30 s\n");
        return 1;
    }
    printf("first_paint_ms=%.1f peak_rss_kb=%ld exit_ms=%.1f\n", painted, usage.ru_maxrss, exited);
    return 0;
}
