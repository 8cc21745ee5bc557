// What a changed COUNT field costs to reach the window: the kit redraws the
// field's box and PumpMessages copies it to the window, timed per change.
// Whatever the desktop (X11's shared-memory surface, or Wayland through
// SDL's renderer), this is the part of press-to-pixel the program pays.
// Usage: present_cost [SECONDS]   prints the passes per second of the
// polling loop meanwhile, and the median, p99 and mean cost of a change in
// microseconds.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

#include <SDL.h>

#include "platform/kit.h"

namespace {

double NowMicros() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1e6 + now.tv_nsec / 1e3;
}

}  // namespace

int main(int argc, char** argv) {
    double seconds = argc > 1 ? std::max(0.5, atof(argv[1])) : 4.0;
    int ms = int(seconds * 1000);
    SetWindowTitle("mashmeter present cost");
    if (InitKit() != 0) {
        fprintf(stderr, "present_cost: the kit does not start (see Log.txt)\n");
        return 1;
    }
    FillBox(0, 0, 640, 480, 0x000000, 1);
    WaitMilliseconds(300);
    // The polling pass of a run while a player mashes at 250 presses a
    // second: every 4 ms the COUNT field's box is cleared and redrawn, and
    // the pump that follows copies it to the window.
    std::vector<double> micros;
    long passes = 0;
    int start = GetMillisecondCount(0);
    int next = start;
    for (int i = 0;; ++passes) {
        int now = GetMillisecondCount(0);
        if (now - start >= ms) break;
        bool changed = false;
        if (now - next >= 0) {
            FillBox(100, 120, 180, 140, 0x000000, 1);
            FillBox(100 + (i % 10) * 8, 122, 107 + (i % 10) * 8, 138, 0xFFFFFF, 1);
            ++i;
            next += 4;
            changed = true;
        }
        if ((GetPadState(kPadKeyboardAndJoypad1) & kPadButton1) != 0) puts("");
        double before = changed ? NowMicros() : 0;
        if (PumpMessages() != 0) break;
        if (changed) micros.push_back(NowMicros() - before);
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    printf("driver=%s ", driver != nullptr ? driver : "none");
    EndKit();
    if (micros.empty()) return 1;
    std::sort(micros.begin(), micros.end());
    double sum = 0;
    for (double m : micros) sum += m;
    printf("passes_per_s=%.0f changes=%zu median_us=%.1f p99_us=%.1f mean_us=%.1f\n", passes * 1000.0 / ms,
           micros.size(), micros[micros.size() / 2], micros[micros.size() * 99 / 100],
           sum / double(micros.size()));
    return 0;
}
