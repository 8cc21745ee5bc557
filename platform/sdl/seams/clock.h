// The kit's monotonic clock, and the reading of the latest polling pass.
//
// A polling pass reads the clock once, through GetMillisecondCount; the
// GetPadState and PumpMessages calls that follow it reuse that reading
// instead of taking their own, which would double or triple the cost of a
// pass. A call that finds no new pass reading since its previous call reads
// the clock itself.
//
// Implemented by linux/clock.cpp (CLOCK_MONOTONIC, read when the time-stamp
// counter says a tick is due) and windows/clock.cpp (QueryPerformanceCounter).
#pragma once

#include <cstdint>

struct PassReading {
    uint64_t millis = 0;
    uint32_t serial = 0;  // rises with every GetMillisecondCount
};

extern PassReading passReading;

// Chooses how the millisecond count is read on this machine, and logs it;
// called once the kit has started. Before it, every call reads the clock.
void StartMillisecondClock();

// Microseconds from the monotonic clock.
uint64_t ReadClockMicros();

// The millisecond to go by, for a caller that remembers the pass serial it
// saw at its previous call.
inline uint64_t FreshMillis(uint32_t& seenSerial) {
    if (passReading.serial != seenSerial) {
        seenSerial = passReading.serial;
        return passReading.millis;
    }
    return ReadClockMicros() / 1000u;
}
