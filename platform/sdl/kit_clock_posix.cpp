// The millisecond and microsecond clocks on POSIX systems, both from
// CLOCK_MONOTONIC.
#include "platform/kit.h"
#include "platform/sdl/kit_clock.h"
#include "platform/sdl/run_tally.h"

#include <ctime>

// Both functions read the same clock, but only the millisecond read is kept in passReading,
// advances its serial and is tallied.
PassReading passReading;

uint64_t ReadClockMicros() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return uint64_t(now.tv_sec) * 1000000u + uint64_t(now.tv_nsec) / 1000u;
}

int GetMillisecondCount(int) {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    passReading.millis = uint64_t(now.tv_sec) * 1000u + uint64_t(now.tv_nsec) / 1000000u;
    ++passReading.serial;
    TallyClockRead();
    // Masked to 31 bits, the result goes from 2147483647 back to 0, never negative.
    return int(passReading.millis & 0x7FFFFFFFu);
}
