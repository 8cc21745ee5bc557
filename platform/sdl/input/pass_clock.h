// The reading of the latest polling pass.
//
// A polling pass reads the clock once, through GetMillisecondCount; the
// GetPadState and PumpMessages calls that follow it reuse that reading
// instead of taking their own, which would double or triple the cost of a
// pass. A call that finds no new pass reading since its previous call reads
// the clock itself.
#pragma once

#include <cstdint>

#include "platform/sdl/seams/clock.h"

struct PassReading {
    uint64_t millis = 0;
    uint32_t serial = 0;  // rises with every GetMillisecondCount
};

extern PassReading passReading;

// The millisecond to go by, for a caller that remembers the pass serial it
// saw at its previous call.
inline uint64_t FreshMillis(uint32_t& seenSerial) {
    if (passReading.serial != seenSerial) {
        seenSerial = passReading.serial;
        return passReading.millis;
    }
    return ReadClockMicros() / 1000u;
}
