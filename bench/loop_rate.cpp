// Passes per second of the game's polling pass over the kit (clock, pad,
// pump), beside a bare SDL loop that pumps and drains on every pass and a
// limit loop that only reads the clock and one byte. Runs under a real X
// server (bench/loop_rate.sh starts Xvfb). Usage: loop_rate [SECONDS]
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "platform/kit.h"

namespace {

constexpr int kRounds = 3;

volatile unsigned char watchedByte = 0;

uint64_t NowMillis() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return uint64_t(now.tv_sec) * 1000u + uint64_t(now.tv_nsec) / 1000000u;
}

// The game's polling pass, as the ten-second run makes it.
double KitLoop(int ms) {
    int start = GetMillisecondCount(0);
    long passes = 0;
    long presses = 0;
    bool held = false;
    for (;;) {
        int elapsed = GetMillisecondCount(0) - start;
        if (elapsed >= ms) break;
        bool down = (GetPadState(kPadKeyboardAndJoypad1) & kPadButton1) != 0;
        if (down && !held) ++presses;
        held = down;
        ++passes;
        if (PumpMessages() != 0) break;
    }
    if (presses < 0) puts("");  // keeps the pad read alive
    return passes * 1000.0 / ms;
}

// The simplest polling loop: a clock reading and one byte on every pass.
double LimitLoop(int ms) {
    uint64_t start = NowMillis();
    long passes = 0;
    unsigned sum = 0;
    while (NowMillis() - start < uint64_t(ms)) {
        sum += watchedByte;
        ++passes;
    }
    if (sum != 0) puts("");
    return passes * 1000.0 / ms;
}

// A plain SDL program's loop: pump (joysticks updated by SDL) and drain.
double BareLoop(int ms) {
    SDL_SetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS, "1");
    uint64_t start = SDL_GetTicks64();
    long passes = 0;
    SDL_Event batch[64];
    while (SDL_GetTicks64() - start < uint64_t(ms)) {
        SDL_PumpEvents();
        while (SDL_PeepEvents(batch, 64, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 64) {
        }
        ++passes;
    }
    SDL_SetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS, "0");
    return passes * 1000.0 / ms;
}

double Median(double (&values)[kRounds]) {
    std::sort(values, values + kRounds);
    return values[kRounds / 2];
}

}  // namespace

int main(int argc, char** argv) {
    double seconds = argc > 1 ? atof(argv[1]) : 2.0;
    int ms = std::max(100, int(seconds * 1000));
    SetWindowTitle("mashmeter loop rate");
    if (InitKit() != 0) {
        fprintf(stderr, "loop_rate: the kit does not start (see Log.txt)\n");
        return 1;
    }
    FillBox(0, 0, 640, 480, 0x202020, 1);
    WaitMilliseconds(200);
    double kit[kRounds], limit[kRounds], bare[kRounds];
    for (int round = 0; round < kRounds; ++round) {
        kit[round] = KitLoop(ms);
        limit[round] = LimitLoop(ms);
        bare[round] = BareLoop(ms);
    }
    EndKit();
    double kitRate = Median(kit), limitRate = Median(limit), bareRate = Median(bare);
    printf("passes per second (median of %d rounds of %d ms each)\n", kRounds, ms);
    printf("  kit loop   (clock, pad, pump)       %12.0f\n", kitRate);
    printf("  limit loop (clock and one byte)     %12.0f\n", limitRate);
    printf("  bare loop  (SDL pump and drain)     %12.0f\n", bareRate);
    printf("kit / bare  = %7.1f   (target at least 10)\n", kitRate / bareRate);
    printf("kit / limit = %7.2f   (target at least 0.5)\n", kitRate / limitRate);
    bool met = kitRate >= 10 * bareRate && kitRate >= 0.5 * limitRate;
    printf("%s\n", met ? "targets met" : "TARGETS MISSED");
    return met ? 0 : 2;
}
