/* Starts a program and reports how long it takes until its window is painted
 * in the middle of the screen (the first painted frame), and the program's
 * peak resident memory; then it lets the program run (BENCH_RUN_MS, 1500 by
 * default) and ends it as the session would.
 * Usage: [BENCH_RUN_MS=ms] bench_watch PROGRAM [ARGS...]
 * Prints: first_paint_ms=<ms> peak_rss_kb=<kB> exit_ms=<ms from SIGTERM to its end,
 * -1 when it had not ended after 60 s and was killed> idle_cpu_percent=<share of a core
 * it used in the last part of its run before SIGTERM (5 s, or two thirds of a shorter run;
 * CPU time is counted in 10 ms steps)> wakeups_per_s=<times its main thread woke up a
 * second then> */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <sys/types.h>
#include <time.h>
#include <unistd.h>

static double now_ms(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

/* The CPU time (ms) the process has used, and how often its main thread has slept. */
static void usage_of(pid_t pid, double* cpu_ms, long* wakeups)
{
    char path[64], line[256];
    *cpu_ms = 0;
    *wakeups = 0;
    snprintf(path, sizeof path, "/proc/%d/stat", (int)pid);
    FILE* f = fopen(path, "r");
    if (f) {
        unsigned long utime = 0, stime = 0;
        /* the fields after the command's closing parenthesis: state is the 3rd field */
        if (fgets(line, sizeof line, f)) {
            const char* p = strrchr(line, ')');
            if (p && sscanf(p + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &utime,
                            &stime) == 2)
                *cpu_ms = (utime + stime) * 1000.0 / sysconf(_SC_CLK_TCK);
        }
        fclose(f);
    }
    snprintf(path, sizeof path, "/proc/%d/task/%d/status", (int)pid, (int)pid);
    f = fopen(path, "r");
    if (f) {
        while (fgets(line, sizeof line, f))
            if (sscanf(line, "voluntary_ctxt_switches: %ld", wakeups) == 1)
                break;
        fclose(f);
    }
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
    /* Let it run, then end it as the session would. */
    const char* run = getenv("BENCH_RUN_MS");
    const long run_ms = run ? atol(run) : 1500;
    const long quiet_ms = run_ms >= 7500 ? 5000 : run_ms * 2 / 3;
    usleep((run_ms - quiet_ms) * 1000);
    double cpu0, cpu1;
    long woke0, woke1;
    usage_of(pid, &cpu0, &woke0);
    const double quiet = now_ms();
    usleep(quiet_ms * 1000);
    usage_of(pid, &cpu1, &woke1);
    const double quiet_span = now_ms() - quiet;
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
    printf("first_paint_ms=%.1f peak_rss_kb=%ld exit_ms=%.1f idle_cpu_percent=%.2f "
           "wakeups_per_s=%.1f\n",
           painted, usage.ru_maxrss, exited, 100.0 * (cpu1 - cpu0) / quiet_span,
           (woke1 - woke0) * 1000.0 / quiet_span);
    return 0;
}
