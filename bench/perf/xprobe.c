/* The probe client: drives a program's window through the X server and reads
 * its pixels back, so that what is measured is what a player would see.
 *
 *   xprobe frame NAME BACK               wait for the window's first frame
 *   xprobe startup NAME BACK -- CMD...   exec CMD, time its first frame, read
 *                                        its peak memory, close it
 *   xprobe latency NAME COUNT [start]    press Z COUNT times, time each press
 *                                        until the COUNT field changes
 *   xprobe burst NAME COUNT PERIOD HOLD  press Z COUNT times on a fixed beat
 *                                        (microseconds), read the field once
 *                                        a beat and count its changes
 *   xprobe press NAME COUNT PERIOD HOLD [KEY...]
 *                                        press keys COUNT times on a fixed
 *                                        beat (microseconds), cycling through
 *                                        the keys (default z), reading nothing
 *                                        back; prints the presses sent. NAME
 *                                        "-": no window, the focus stays.
 *                                        With XPROBE_PRESS_TIMES set to a
 *                                        file name, each press's send time
 *                                        goes there, one a line: the clock
 *                                        just before and just after sending
 *                                        (microseconds after the first)
 *   xprobe close NAME                    ask the window to close
 *
 * BACK is the background colour as RRGGBB. A frame counts as drawn when the
 * bottom-right corner has the background colour and the COUNT field's box
 * holds something else. Results are printed as key=value words on one line. */
#define _GNU_SOURCE
#include <X11/keysym.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

#include "stats.h"
#include "xwin.h"

/* The COUNT field of the game's screen: four characters of 20 pixels. */
enum { kFieldX = 100, kFieldY = 120, kFieldW = 80, kFieldH = 20 };
/* A point of background that no text reaches. */
enum { kCornerX = 630, kCornerY = 470 };
/* Release to the next press: at least 2 ms, or X folds them into a repeat. */
enum { kReleaseGapMicros = 3000, kMinReleaseGapMicros = 2000 };
enum { kSampleTimeoutMicros = 250000 };
/* Between two reads of a box the probe sleeps a little, so that it and the X
 * server do not take a whole core from the program being measured. */
enum { kPollGapMicros = 50 };

/* A box of the game's 640 x 480 pixels in the window's pixels: at a whole
 * display scale the window is a multiple of 640 wide and each game pixel a
 * block of that many. */
static int MakeGameBox(Display* dpy, Window win, PixelBox* box, int x, int y, int width, int height) {
    XWindowAttributes attributes;
    int scale =
        XGetWindowAttributes(dpy, win, &attributes) && attributes.width >= 1280 ? attributes.width / 640 : 1;
    return MakePixelBox(box, x * scale, y * scale, width * scale, height * scale);
}

static Window WaitForWindow(Display* dpy, const char* name, int64_t deadline) {
    for (;;) {
        Window win = FindWindowByName(dpy, name);
        if (win || NowMicros() > deadline) return win;
        SleepUntilMicros(NowMicros() + 500);
    }
}

/* Finds and focuses the window, then waits until its first frame is on the
 * screen. Returns the window, or 0 on timeout. */
static Window WaitForFrame(Display* dpy, const char* name, uint32_t back, int64_t deadline) {
    Window win = WaitForWindow(dpy, name, deadline);
    if (!win) return 0;
    FocusWindow(dpy, win);
    PixelBox corner, field;
    if (MakeGameBox(dpy, win, &corner, kCornerX, kCornerY, 1, 1) ||
        MakeGameBox(dpy, win, &field, kFieldX, kFieldY, kFieldW, kFieldH))
        return 0;
    Window drawn = 0;
    while (!drawn && NowMicros() <= deadline) {
        if (ReadPixelBox(dpy, win, &corner) == 0 && corner.pixels[0] == back &&
            ReadPixelBox(dpy, win, &field) == 0 && CountOtherThan(&field, back) >= 10)
            drawn = win;
        else
            SleepUntilMicros(NowMicros() + 200);
    }
    FreePixelBox(&corner);
    FreePixelBox(&field);
    return drawn;
}

static long PeakMemoryKb(pid_t pid) {
    char path[64], line[256];
    snprintf(path, sizeof path, "/proc/%d/status", (int)pid);
    FILE* f = fopen(path, "r");
    if (!f) return -1;
    long kb = -1;
    while (fgets(line, sizeof line, f))
        if (sscanf(line, "VmHWM: %ld kB", &kb) == 1) break;
    fclose(f);
    return kb;
}

static int Startup(Display* dpy, const char* name, uint32_t back, char** argv) {
    int64_t t0 = NowMicros();
    pid_t pid = fork();
    if (pid < 0) return 1;
    if (pid == 0) {
        execv(argv[0], argv);
        _exit(127);
    }
    Window win = WaitForFrame(dpy, name, back, t0 + 20000000);
    int64_t first_frame = NowMicros() - t0;
    int status = 0;
    if (!win) {
        fprintf(stderr, "xprobe: no frame from %s\n", argv[0]);
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        return 1;
    }
    SleepUntilMicros(NowMicros() + 300000); /* let it settle on its screen */
    long hwm = PeakMemoryKb(pid);
    RequestClose(dpy, win);
    waitpid(pid, &status, 0);
    int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    printf("startup_us=%lld hwm_kb=%ld exit=%d\n", (long long)first_frame, hwm, code);
    return code == 0 ? 0 : 1;
}

/* Presses Z, waits for the field to change from what it showed, releases Z.
 * Returns the microseconds from the press to the change, or -1 on timeout. */
static int64_t TimeOnePress(Display* dpy, Window win, unsigned z, PixelBox* shown, PixelBox* now) {
    int64_t t0 = NowMicros(), seen = -1;
    SendKey(dpy, z, 1);
    while (NowMicros() - t0 < kSampleTimeoutMicros) {
        if (ReadPixelBox(dpy, win, now) == 0 && !SamePixels(shown, now)) {
            seen = NowMicros() - t0;
            break;
        }
        SleepUntilMicros(NowMicros() + kPollGapMicros);
    }
    SendKey(dpy, z, 0);
    SleepUntilMicros(NowMicros() + kReleaseGapMicros);
    if (seen < 0) { /* a late change must not be taken for the next press's */
        SleepUntilMicros(NowMicros() + 50000);
        ReadPixelBox(dpy, win, now);
    }
    memcpy(shown->pixels, now->pixels, sizeof *now->pixels * (size_t)(now->width * now->height));
    return seen;
}

static int Latency(Display* dpy, const char* name, int count, int start_run) {
    Window win = FindWindowByName(dpy, name);
    if (!win || count <= 0) return 1;
    FocusWindow(dpy, win);
    unsigned z = KeycodeOf(dpy, XK_z);
    PixelBox shown, now;
    Samples samples;
    if (MakeGameBox(dpy, win, &shown, kFieldX, kFieldY, kFieldW, kFieldH) ||
        MakeGameBox(dpy, win, &now, kFieldX, kFieldY, kFieldW, kFieldH) || MakeSamples(&samples, count))
        return 1;
    if (ReadPixelBox(dpy, win, &shown)) return 1;
    int64_t first = start_run ? TimeOnePress(dpy, win, z, &shown, &now) : 0;
    int timeouts = 0;
    for (int i = 0; i < count; ++i) {
        int64_t us = TimeOnePress(dpy, win, z, &shown, &now);
        if (us < 0)
            ++timeouts;
        else
            AddSample(&samples, us);
    }
    PrintLatency(&samples, timeouts, first);
    FreeSamples(&samples);
    FreePixelBox(&shown);
    FreePixelBox(&now);
    return samples.count > 0 ? 0 : 1;
}

/* Sleeps until a beat's time; when the time has passed already, returns at
 * once with how late it is. */
static int64_t Await(int64_t when) {
    int64_t now = NowMicros();
    if (now < when) SleepUntilMicros(when);
    return now > when ? now - when : 0;
}

/* Presses on a fixed beat scheduled on absolute times, so lateness never
 * accumulates. The first press starts the run and is held until the field
 * shows it, so that the wait on the start screen cannot miss it. Each later
 * beat: press, hold, release, and read the field once just before the next
 * beat; a beat whose read shows no change lost its press. The probe sleeps
 * between its key events, to leave the processors to the game. A late press
 * still keeps 2 ms after the release before it, or X reads the pair as key
 * repeat. Presses sent after the run's ten seconds (counted from the first
 * change) are reported apart: the game rightly ignores them. */
static int Burst(Display* dpy, const char* name, int count, int64_t period, int64_t hold) {
    Window win = FindWindowByName(dpy, name);
    if (!win || count <= 0 || hold <= 0 || period < hold + kMinReleaseGapMicros + 500) return 1;
    FocusWindow(dpy, win);
    unsigned z = KeycodeOf(dpy, XK_z);
    PixelBox shown, now;
    if (MakeGameBox(dpy, win, &shown, kFieldX, kFieldY, kFieldW, kFieldH) ||
        MakeGameBox(dpy, win, &now, kFieldX, kFieldY, kFieldW, kFieldH) || ReadPixelBox(dpy, win, &shown))
        return 1;
    const int64_t t_first = NowMicros();
    SendKey(dpy, z, 1);
    int started = 0;
    while (!started && NowMicros() - t_first < kSampleTimeoutMicros)
        started = ReadPixelBox(dpy, win, &now) == 0 && !SamePixels(&shown, &now);
    const int64_t run_end = NowMicros() + 10000000 - 1000;
    SendKey(dpy, z, 0);
    memcpy(shown.pixels, now.pixels, sizeof *now.pixels * (size_t)(now.width * now.height));
    int changes = started, silent = !started, late_presses = 0, after_end = 0;
    int64_t worst_late = 0, released = NowMicros();
    char silent_at[160] = "";
    for (int i = 1; i < count; ++i) {
        int64_t due = t_first + period * i;
        if (released + kMinReleaseGapMicros > due) due = released + kMinReleaseGapMicros;
        int64_t late = Await(due);
        late_presses += late > 1000;
        worst_late = late > worst_late ? late : worst_late;
        after_end += NowMicros() >= run_end;
        SendKey(dpy, z, 1);
        Await(due + hold);
        SendKey(dpy, z, 0);
        released = NowMicros();
        Await(t_first + period * (i + 1) - 300);
        if (ReadPixelBox(dpy, win, &now) == 0 && !SamePixels(&shown, &now)) {
            ++changes;
            memcpy(shown.pixels, now.pixels, sizeof *now.pixels * (size_t)(now.width * now.height));
        } else {
            if (++silent <= 10)
                snprintf(silent_at + strlen(silent_at), sizeof silent_at - strlen(silent_at), "%s%d",
                         silent > 1 ? "," : "", i);
        }
    }
    /* A change that came after its beat's read shows up here. */
    SleepUntilMicros(NowMicros() + 300000);
    int tail = ReadPixelBox(dpy, win, &now) == 0 && !SamePixels(&shown, &now);
    printf(
        "sent=%d changes=%d silent_beats=%d silent_at=%s late_tail=%d after_end=%d late_presses=%d "
        "worst_late_us=%lld\n",
        count, changes, silent, silent > 0 ? silent_at : "-", tail, after_end, late_presses,
        (long long)worst_late);
    FreePixelBox(&shown);
    FreePixelBox(&now);
    return 0;
}

/* Presses on a fixed beat scheduled on absolute times, with no gap kept
 * between a release and the next press: the program being measured must
 * tell them apart however close they come. Each key's presses are counted as
 * they are sent. */
static int Press(Display* dpy, const char* name, int count, int64_t period, int64_t hold, char** keys,
                 int key_count) {
    /* "-" names no window: the keys go wherever the focus is. */
    int no_window = strcmp(name, "-") == 0;
    Window win = no_window ? 0 : FindWindowByName(dpy, name);
    if ((!win && !no_window) || count <= 0 || hold <= 0 || period <= hold) return 1;
    if (win) FocusWindow(dpy, win);
    enum { kMaxKeys = 8 };
    unsigned codes[kMaxKeys];
    int sent[kMaxKeys] = {0};
    if (key_count > kMaxKeys) return 1;
    for (int k = 0; k < key_count; ++k) {
        KeySym sym = XStringToKeysym(keys[k]);
        codes[k] = sym == NoSymbol ? 0 : KeycodeOf(dpy, sym);
        if (!codes[k]) {
            fprintf(stderr, "xprobe: no key %s\n", keys[k]);
            return 1;
        }
    }
    int late_presses = 0;
    int64_t worst_late = 0;
    const char* times_file = getenv("XPROBE_PRESS_TIMES");
    int64_t* sent_at = times_file ? calloc((size_t)count * 2, sizeof *sent_at) : NULL;
    const int64_t t0 = NowMicros() + 1000;
    for (int i = 0; i < count; ++i) {
        int k = i % key_count;
        int64_t late = Await(t0 + period * i);
        late_presses += late > period / 2;
        worst_late = late > worst_late ? late : worst_late;
        if (sent_at) sent_at[2 * i] = NowMicros();
        SendKey(dpy, codes[k], 1);
        if (sent_at) sent_at[2 * i + 1] = NowMicros();
        Await(t0 + period * i + hold);
        SendKey(dpy, codes[k], 0);
        ++sent[k];
    }
    if (sent_at) {
        FILE* out = fopen(times_file, "w");
        for (int i = 0; out && i < count; ++i) {
            fprintf(out, "%lld %lld\n", (long long)(sent_at[2 * i] - sent_at[0]),
                    (long long)(sent_at[2 * i + 1] - sent_at[0]));
        }
        if (out) fclose(out);
        free(sent_at);
    }
    int total = 0;
    for (int k = 0; k < key_count; ++k) total += sent[k];
    printf("sent=%d", total);
    for (int k = 0; k < key_count; ++k) printf(" sent_%s=%d", keys[k], sent[k]);
    printf(" seconds=%.3f late_presses=%d worst_late_us=%lld\n", (NowMicros() - t0) / 1e6, late_presses,
           (long long)worst_late);
    return 0;
}

static int Usage(void) {
    fputs(
        "usage: xprobe frame NAME RRGGBB | startup NAME RRGGBB -- CMD... |\n"
        "       latency NAME COUNT [start] | burst NAME COUNT PERIOD_US HOLD_US |\n"
        "       press NAME COUNT PERIOD_US HOLD_US [KEY...] | close NAME\n",
        stderr);
    return 2;
}

int main(int argc, char** argv) {
    if (argc < 3) return Usage();
    Display* dpy = OpenProbeDisplay();
    if (!dpy) {
        fputs("xprobe: cannot open the display\n", stderr);
        return 1;
    }
    const char* mode = argv[1];
    const char* name = argv[2];
    int rc = 2;
    if (strcmp(mode, "frame") == 0 && argc == 4) {
        int64_t t0 = NowMicros();
        rc = WaitForFrame(dpy, name, (uint32_t)strtoul(argv[3], NULL, 16), t0 + 20000000) ? 0 : 1;
        if (rc == 0) printf("frame_us=%lld\n", (long long)(NowMicros() - t0));
    } else if (strcmp(mode, "startup") == 0 && argc >= 6 && strcmp(argv[4], "--") == 0) {
        rc = Startup(dpy, name, (uint32_t)strtoul(argv[3], NULL, 16), argv + 5);
    } else if (strcmp(mode, "latency") == 0 && (argc == 4 || argc == 5)) {
        rc = Latency(dpy, name, atoi(argv[3]), argc == 5 && strcmp(argv[4], "start") == 0);
    } else if (strcmp(mode, "burst") == 0 && argc == 6) {
        rc = Burst(dpy, name, atoi(argv[3]), atoll(argv[4]), atoll(argv[5]));
    } else if (strcmp(mode, "press") == 0 && argc >= 6) {
        static char* default_key[] = {"z"};
        char** keys = argc > 6 ? argv + 6 : default_key;
        rc = Press(dpy, name, atoi(argv[3]), atoll(argv[4]), atoll(argv[5]), keys, argc > 6 ? argc - 6 : 1);
    } else if (strcmp(mode, "close") == 0 && argc == 3) {
        Window win = FindWindowByName(dpy, name);
        if (win) RequestClose(dpy, win);
        rc = win ? 0 : 1;
    } else {
        rc = Usage();
    }
    XCloseDisplay(dpy);
    return rc;
}
