/*
 * flowprobe -- a slide transition seen from outside: frames, gaps, speed and CPU.
 *
 * Build:  cc -O2 -Wall flowprobe.c -lX11 -lXtst -o flowprobe
 *
 * flowprobe [options] -- viewer [args...]
 *   -d DISPLAY   X display (default $DISPLAY)
 *   -y ROW       screen row to sample (default 540)
 *   -S KEYS      keys pressed once the first picture is on screen, before any transition,
 *                comma separated keysyms (default F6: sideways transitions); "" for none
 *   -K KEYSYM    key that starts each transition (default Right)
 *   -n N         transitions to time, one after the other (default 3)
 *   -s MS        settle time before each key (default 1500)
 *   -e MS        a transition has ended when the row stays still this long (default 250)
 *   -i US        sampling interval (default 1000)
 *   -T MS        time-out for the first picture and for each transition (default 15000)
 *   -q           viewer output to /dev/null
 *   -v           one line per frame on stderr
 *
 * It starts the viewer (its own process group), waits for a new top-level window and for
 * the sampled row to be still and not all black, presses the set-up keys and waits the
 * settle time. For each transition it takes the viewer's CPU time (the sum over its
 * threads, /proc/PID/task/N/schedstat), presses the key and reads the whole row of the
 * root window (XGetImage, 1 pixel high) every interval. Every change of the row is a
 * frame; the transition runs from the first frame to the last one before the row stays
 * still. Consecutive frames are matched against each other for the shift between them, so
 * the speed the picture travelled at is measured too. One line per transition:
 *   run=N frames=... ms=... fps=... gap_max=... gap_p95=... gaps_over50=... start_ms=...
 *   px_per_s=... cpu_ms=... cpu_per_frame=...
 * start_ms is from the key to the first frame; gap_max the longest time between two
 * frames; px_per_s the distance the row's content travelled over the transition's time.
 * The probe's own samples are cheap (one small request each) but not free: on a machine
 * of few cores it takes a little of the CPU the viewer and the X server share.
 */
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <X11/extensions/XTest.h>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double now_ms(void)
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

static int xerr;
static int on_xerror(Display *d, XErrorEvent *e) { (void)d; xerr = e->error_code; return 0; }

static Display *dpy;
static Window root;
static int width, row = 540, verbose;
static pid_t child = -1;

/* The row as 32-bit pixels; 0 on success. */
static int read_row(unsigned *into)
{
    xerr = 0;
    XImage *img = XGetImage(dpy, root, 0, row, (unsigned)width, 1, AllPlanes, ZPixmap);
    if (!img || xerr) { if (img) XDestroyImage(img); return -1; }
    for (int x = 0; x < width; x++) into[x] = (unsigned)(XGetPixel(img, x, 0) & 0xffffff);
    XDestroyImage(img);
    return 0;
}

static int all_black(const unsigned *r)
{
    for (int x = 0; x < width; x++) if (r[x]) return 0;
    return 1;
}

/* CPU time of every thread of the process, in ms. */
static double cpu_ms(pid_t pid)
{
    char path[64];
    snprintf(path, sizeof path, "/proc/%d/task", (int)pid);
    DIR *dir = opendir(path);
    if (!dir) return -1;
    double total = 0;
    struct dirent *e;
    while ((e = readdir(dir))) {
        if (e->d_name[0] == '.') continue;
        char file[320];
        snprintf(file, sizeof file, "/proc/%d/task/%s/schedstat", (int)pid, e->d_name);
        FILE *f = fopen(file, "r");
        if (!f) continue;
        unsigned long long ns = 0;
        if (fscanf(f, "%llu", &ns) == 1) total += ns / 1e6;
        fclose(f);
    }
    closedir(dir);
    return total;
}

static void stop_child(void)
{
    if (child <= 0) return;
    int st;
    kill(child, SIGTERM);
    double until = now_ms() + 500;
    while (now_ms() < until) { if (waitpid(child, &st, WNOHANG) == child) goto group; usleep(2000); }
    kill(child, SIGKILL); waitpid(child, &st, 0);
group:
    kill(-child, SIGKILL);
    child = -1;
}

static Window before[4096]; static int nbefore;
static Window find_window(void)
{
    Window r, p, *kids = NULL, w = 0; unsigned int n = 0;
    if (!XQueryTree(dpy, root, &r, &p, &kids, &n)) return 0;
    for (int i = (int)n - 1; i >= 0 && !w; i--) {
        int old = 0;
        for (int j = 0; j < nbefore; j++) if (before[j] == kids[i]) { old = 1; break; }
        if (old) continue;
        XWindowAttributes a; xerr = 0;
        if (!XGetWindowAttributes(dpy, kids[i], &a) || xerr) continue;
        if (a.map_state == IsViewable && a.class == InputOutput && a.width > 50 && a.height > 50) w = kids[i];
    }
    if (kids) XFree(kids);
    return w;
}

static void send_key(Window w, KeySym ks)
{
    KeyCode kc = XKeysymToKeycode(dpy, ks);
    XSetInputFocus(dpy, w, RevertToPointerRoot, CurrentTime);
    XTestFakeKeyEvent(dpy, kc, True, CurrentTime);
    XTestFakeKeyEvent(dpy, kc, False, CurrentTime);
    XFlush(dpy);
}

/* The shift s (|s| <= most) that best maps 'from' onto 'to' (to[x] == from[x + s]); the
 * share of matching pixels in *match. */
static int best_shift(const unsigned *from, const unsigned *to, int most, double *match)
{
    int best = 0; long best_hits = -1, best_n = 1;
    for (int s = -most; s <= most; s++) {
        long hits = 0, n = 0;
        for (int x = most; x < width - most; x++) {
            n++;
            if (to[x] == from[x + s]) hits++;
        }
        if (hits > best_hits) { best_hits = hits; best = s; best_n = n; }
    }
    *match = (double)best_hits / (double)best_n;
    return best;
}

static int cmp_double(const void *a, const void *b)
{
    double x = *(const double *)a, y = *(const double *)b;
    return x < y ? -1 : x > y;
}

int main(int argc, char **argv)
{
    const char *display = getenv("DISPLAY"), *setup = "F6", *key = "Right";
    int runs = 3, settle = 1500, still_ms = 250, timeout = 15000, quiet = 0, opt;
    long interval_us = 1000;
    while ((opt = getopt(argc, argv, "+d:y:S:K:n:s:e:i:T:qv")) != -1) {
        switch (opt) {
        case 'd': display = optarg; break;
        case 'y': row = atoi(optarg); break;
        case 'S': setup = optarg; break;
        case 'K': key = optarg; break;
        case 'n': runs = atoi(optarg); break;
        case 's': settle = atoi(optarg); break;
        case 'e': still_ms = atoi(optarg); break;
        case 'i': interval_us = atol(optarg); break;
        case 'T': timeout = atoi(optarg); break;
        case 'q': quiet = 1; break;
        case 'v': verbose = 1; break;
        default: return 1;
        }
    }
    if (optind >= argc) { fprintf(stderr, "usage: flowprobe [options] -- viewer args\n"); return 1; }
    KeySym ks = XStringToKeysym(key);
    if (ks == NoSymbol) { fprintf(stderr, "flowprobe: bad keysym %s\n", key); return 1; }

    dpy = XOpenDisplay(display);
    if (!dpy) { fprintf(stderr, "flowprobe: cannot open display\n"); return 1; }
    XSetErrorHandler(on_xerror);
    root = DefaultRootWindow(dpy);
    width = DisplayWidth(dpy, DefaultScreen(dpy));
    if (row < 0 || row >= DisplayHeight(dpy, DefaultScreen(dpy))) { fprintf(stderr, "flowprobe: row off screen\n"); return 1; }
    {
        Window r, p, *kids = NULL; unsigned int n = 0;
        XQueryTree(dpy, root, &r, &p, &kids, &n);
        for (unsigned int i = 0; i < n && nbefore < 4096; i++) before[nbefore++] = kids[i];
        if (kids) XFree(kids);
    }

    /* Room for every frame of the longest transition. */
    const int most_frames = 4096;
    unsigned *frames = malloc(sizeof(unsigned) * (size_t)width * most_frames);
    double *times = malloc(sizeof(double) * most_frames);
    unsigned *now = malloc(sizeof(unsigned) * (size_t)width), *prev = malloc(sizeof(unsigned) * (size_t)width);
    double *gaps = malloc(sizeof(double) * most_frames);
    if (!frames || !times || !now || !prev || !gaps) return 1;

    int xfd = ConnectionNumber(dpy);
    child = fork();
    if (child == 0) {
        setpgid(0, 0);
        if (display) setenv("DISPLAY", display, 1);
        if (quiet) { int fd = open("/dev/null", O_WRONLY); dup2(fd, 1); dup2(fd, 2); close(fd); }
        close(xfd);
        execvp(argv[optind], argv + optind);
        _exit(127);
    }
    setpgid(child, child);

    /* The first picture: a window, and a row that is not black and keeps still. */
    int rc = 0;
    Window w = 0;
    double t0 = now_ms(), still_since = 0;
    memset(prev, 0, sizeof(unsigned) * (size_t)width);
    for (;;) {
        if (now_ms() - t0 > timeout) { fprintf(stderr, "flowprobe: no first picture\n"); rc = 2; goto out; }
        int st;
        if (waitpid(child, &st, WNOHANG) == child) { child = -1; fprintf(stderr, "flowprobe: the viewer ended\n"); rc = 3; goto out; }
        if (!w) w = find_window();
        if (w && read_row(now) == 0 && !all_black(now)) {
            if (memcmp(now, prev, sizeof(unsigned) * (size_t)width)) { memcpy(prev, now, sizeof(unsigned) * (size_t)width); still_since = now_ms(); }
            else if (now_ms() - still_since > 300) break;
        }
        usleep(5000);
    }
    for (char *keys = strdup(setup), *k = strtok(keys, ","); k; k = strtok(NULL, ",")) {
        KeySym s = XStringToKeysym(k);
        if (s == NoSymbol) { fprintf(stderr, "flowprobe: bad keysym %s\n", k); rc = 1; goto out; }
        send_key(w, s);
        usleep(100000);
    }

    for (int run = 1; run <= runs; run++) {
        usleep((useconds_t)settle * 1000);
        if (read_row(prev) != 0) { rc = 2; break; }
        double cpu0 = cpu_ms(child);
        double tk = now_ms();
        send_key(w, ks);
        int n = 0;
        double last_change = 0;
        for (;;) {
            double t = now_ms();
            if (read_row(now) == 0 && memcmp(now, prev, sizeof(unsigned) * (size_t)width)) {
                if (n < most_frames) {
                    memcpy(frames + (size_t)n * width, now, sizeof(unsigned) * (size_t)width);
                    times[n++] = t;
                }
                memcpy(prev, now, sizeof(unsigned) * (size_t)width);
                last_change = t;
            }
            if (n > 0 && t - last_change > still_ms) break;
            if (t - tk > timeout) break;
            usleep((useconds_t)interval_us);
        }
        double cpu1 = cpu_ms(child);
        if (n < 2) { printf("run=%d frames=%d (no transition seen)\n", run, n); fflush(stdout); rc = 2; continue; }

        double span = times[n - 1] - times[0];
        double gap_max = 0;
        int over50 = 0;
        for (int i = 1; i < n; i++) {
            gaps[i - 1] = times[i] - times[i - 1];
            if (gaps[i - 1] > gap_max) gap_max = gaps[i - 1];
            if (gaps[i - 1] > 50) over50++;
        }
        qsort(gaps, (size_t)(n - 1), sizeof(double), cmp_double);
        double gap_p95 = gaps[(int)((n - 2) * 0.95)];
        /* The distance travelled: the shifts between consecutive frames, where they match. */
        long travelled = 0;
        for (int i = 1; i < n; i++) {
            double match;
            int s = best_shift(frames + (size_t)(i - 1) * width, frames + (size_t)i * width, 200, &match);
            if (match > 0.5) travelled += labs((long)s);
            if (verbose)
                fprintf(stderr, "[%8.2f ms] frame %d gap %.2f shift %d match %.2f\n", times[i] - tk, i,
                        times[i] - times[i - 1], s, match);
        }
        printf("run=%d frames=%d ms=%.1f fps=%.1f gap_max=%.1f gap_p95=%.1f gaps_over50=%d start_ms=%.1f "
               "px_per_s=%.0f cpu_ms=%.1f cpu_per_frame=%.2f\n",
               run, n, span, (n - 1) / span * 1000, gap_max, gap_p95, over50, times[0] - tk,
               span > 0 ? travelled / span * 1000 : 0, cpu1 - cpu0, (cpu1 - cpu0) / n);
        fflush(stdout);
    }
out:
    stop_child();
    XCloseDisplay(dpy);
    return rc;
}
