/* Ways for a polling loop to learn between two millisecond ticks that input
 * has arrived, side by side: what each costs the loop's rate, and how soon a
 * key press is read. Each pass reads the clock and pumps SDL on a new
 * millisecond; between ticks it pumps when its way says input waits:
 *
 *   tick       never between ticks (the reference: one read per millisecond)
 *   poll/N     poll() on the X socket with no timeout, every N passes
 *   xq+poll/N  the same after XEventsQueued(QueuedAlready), which counts the
 *              events Xlib has read off the socket already (the kit's way)
 *   fionread/N ioctl(FIONREAD) on the X socket, every N passes
 *   thread     a thread sleeps in poll() on the X socket and sets a flag that
 *              every pass reads; the loop acknowledges through an eventfd
 *              once it has pumped, and the thread sleeps again
 *
 * A child process presses a key through XTest every 4 ms (held 2 ms) while
 * the loop runs "mashing" rounds, and stamps each press in shared memory; the
 * loop times each key-down from that stamp. Rounds of every way alternate.
 *
 *   input_check [SECONDS-PER-ROUND] [ROUNDS]      (defaults 1 and 3)
 *
 * Prints one line per way: passes/s idle and mashing, and the press-to-read
 * median and p99 in microseconds. Runs under an X server (Xvfb). */
#define _GNU_SOURCE
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <stdatomic.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include "stats.h"

enum { kMaxPresses = 65536, kPeriodMicros = 4000, kHoldMicros = 2000 };

typedef struct {
    atomic_int sending; /* the loop asks for presses */
    atomic_int quit;
    atomic_int sent;
    int64_t sentAt[kMaxPresses];
} Shared;

static Shared* shared;

static int64_t NowMicros(void) {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (int64_t)now.tv_sec * 1000000 + now.tv_nsec / 1000;
}

static uint64_t NowMillis(void) {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (uint64_t)now.tv_sec * 1000u + (uint64_t)now.tv_nsec / 1000000u;
}

static void SleepMicros(int64_t us) {
    struct timespec t = {us / 1000000, (us % 1000000) * 1000};
    nanosleep(&t, NULL);
}

/* The child: presses z on a beat while the loop asks for it. */
static void PressWhileAsked(void) {
    Display* dpy = XOpenDisplay(NULL);
    if (!dpy) _exit(1);
    KeyCode z = XKeysymToKeycode(dpy, XK_z);
    while (!atomic_load(&shared->quit)) {
        if (!atomic_load(&shared->sending) || atomic_load(&shared->sent) >= kMaxPresses) {
            SleepMicros(1000);
            continue;
        }
        int i = atomic_load(&shared->sent);
        shared->sentAt[i] = NowMicros();
        atomic_store(&shared->sent, i + 1);
        XTestFakeKeyEvent(dpy, z, True, 0);
        XFlush(dpy);
        SleepMicros(kHoldMicros);
        XTestFakeKeyEvent(dpy, z, False, 0);
        XSync(dpy, False);
        SleepMicros(kPeriodMicros - kHoldMicros);
    }
    XCloseDisplay(dpy);
    _exit(0);
}

typedef enum { kTick, kQueuedAndPoll, kPoll, kFionread, kThread } Way;
typedef struct {
    const char* name;
    Way way;
    int every;
} Variant;

static Display* display;
static int xfd;
static atomic_int threadFlag;
static int ackFd;
static int downs; /* key-downs read so far, matched to presses in order */

static void* WatchConnection(void* unused) {
    (void)unused;
    for (;;) {
        struct pollfd p = {xfd, POLLIN, 0};
        if (poll(&p, 1, -1) < 0) continue;
        atomic_store_explicit(&threadFlag, 1, memory_order_release);
        uint64_t ack;
        if (read(ackFd, &ack, sizeof ack) < 0) return NULL;
    }
}

static int Look(const Variant* v) {
    switch (v->way) {
        case kQueuedAndPoll:
            if (XEventsQueued(display, QueuedAlready) > 0) return 1;
            /* fall through */
        case kPoll: {
            struct pollfd p = {xfd, POLLIN, 0};
            return poll(&p, 1, 0) > 0;
        }
        case kFionread: {
            int bytes = 0;
            return ioctl(xfd, FIONREAD, &bytes) == 0 && bytes > 0;
        }
        default:
            return 0;
    }
}

static void Pump(Samples* latency) {
    SDL_PumpEvents();
    SDL_Event e;
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) {
        if (e.type != SDL_KEYDOWN || e.key.repeat) continue;
        int i = downs++;
        if (latency && i < atomic_load(&shared->sent)) AddSample(latency, NowMicros() - shared->sentAt[i]);
    }
}

/* One round of one way; returns its passes per second. */
static double Round(const Variant* v, int ms, Samples* latency) {
    uint64_t start = NowMillis(), last = 0;
    long passes = 0;
    int countdown = v->every;
    for (;;) {
        uint64_t now = NowMillis();
        if (now - start >= (uint64_t)ms) break;
        int pump = now != last;
        if (v->way == kThread) {
            if (atomic_load_explicit(&threadFlag, memory_order_acquire)) {
                atomic_store_explicit(&threadFlag, 0, memory_order_relaxed);
                Pump(latency);
                uint64_t one = 1;
                if (write(ackFd, &one, sizeof one) < 0) break;
                pump = 0;
            }
        } else if (!pump && v->every > 0 && --countdown <= 0) {
            countdown = v->every;
            pump = Look(v);
        }
        if (pump) {
            last = now;
            Pump(latency);
        }
        ++passes;
    }
    return passes * 1000.0 / ms;
}

/* Waits until every press sent so far was read, so rounds do not share one. */
static void Settle(void) {
    int64_t until = NowMicros() + 200000;
    while (NowMicros() < until) {
        Pump(NULL);
        SleepMicros(1000);
    }
    downs = atomic_load(&shared->sent);
}

static int Compare(const void* a, const void* b) {
    double x = *(const double*)a, y = *(const double*)b;
    return (x > y) - (x < y);
}

int main(int argc, char** argv) {
    double seconds = argc > 1 ? atof(argv[1]) : 1.0;
    int rounds = argc > 2 ? atoi(argv[2]) : 3;
    int ms = seconds > 0.1 ? (int)(seconds * 1000) : 100;
    if (rounds < 1 || rounds > 15) rounds = 3;
    shared = mmap(NULL, sizeof *shared, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (shared == MAP_FAILED) return 1;
    memset(shared, 0, sizeof *shared);
    pid_t child = fork();
    if (child == 0) PressWhileAsked();

    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("input_check", 0, 0, 640, 480, 0);
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
        fputs("input_check: needs SDL's X11 driver\n", stderr);
        atomic_store(&shared->quit, 1);
        return 1;
    }
    SDL_StopTextInput();
    display = info.info.x11.display;
    xfd = ConnectionNumber(display);
    /* No window manager under Xvfb: give the window the keys. */
    SDL_FillRect(SDL_GetWindowSurface(window), NULL, 0x202020);
    SDL_UpdateWindowSurface(window);
    XSetInputFocus(display, info.info.x11.window, RevertToParent, CurrentTime);
    XSync(display, False);
    Settle();
    ackFd = eventfd(0, 0);
    pthread_t watcher;

    const Variant variants[] = {
        {"tick", kTick, 0},
        {"poll/128", kPoll, 128},
        {"poll/512", kPoll, 512},
        {"poll/2048", kPoll, 2048},
        {"xq+poll/512", kQueuedAndPoll, 512},
        {"fionread/512", kFionread, 512},
        {"thread", kThread, 0},
    };
    enum { kVariants = sizeof variants / sizeof variants[0] };
    double idle[kVariants][15], mash[kVariants][15];
    Samples latency[kVariants];
    for (int v = 0; v < kVariants; ++v)
        if (MakeSamples(&latency[v], kMaxPresses)) return 1;
    int threadStarted = 0;
    for (int r = 0; r < rounds; ++r) {
        for (int v = 0; v < kVariants; ++v) {
            if (variants[v].way == kThread && !threadStarted) {
                threadStarted = pthread_create(&watcher, NULL, WatchConnection, NULL) == 0;
            }
            idle[v][r] = Round(&variants[v], ms, NULL);
            atomic_store(&shared->sending, 1);
            mash[v][r] = Round(&variants[v], ms, &latency[v]);
            atomic_store(&shared->sending, 0);
            Settle();
        }
    }
    printf("way            idle passes/s  mashing passes/s   read median us   read p99 us   presses\n");
    for (int v = 0; v < kVariants; ++v) {
        qsort(idle[v], (size_t)rounds, sizeof(double), Compare);
        qsort(mash[v], (size_t)rounds, sizeof(double), Compare);
        SortSamples(&latency[v]);
        printf("%-14s %14.0f %17.0f %16lld %13lld %9d\n", variants[v].name, idle[v][rounds / 2],
               mash[v][rounds / 2], (long long)Percentile(&latency[v], 50), (long long)Percentile(&latency[v], 99),
               latency[v].count);
    }
    atomic_store(&shared->quit, 1);
    waitpid(child, NULL, 0);
    /* The watching thread sleeps in poll(): the process ends under it. */
    fflush(stdout);
    _exit(0);
}
