// The millisecond and microsecond clocks on Windows, both from the
// performance counter: monotonic, and read without entering the kernel on
// current systems.
#include "platform/sdl/seams/clock.h"

#include <windows.h>

namespace {

// Counts per second; fixed at boot, so read once.
uint64_t CounterFrequency() {
    static const uint64_t frequency = [] {
        LARGE_INTEGER value{};
        QueryPerformanceFrequency(&value);
        return value.QuadPart > 0 ? uint64_t(value.QuadPart) : 1u;
    }();
    return frequency;
}

// The counter in units of 1/unitsPerSecond, without overflowing the product.
uint64_t ReadCounterIn(uint64_t unitsPerSecond) {
    LARGE_INTEGER now{};
    QueryPerformanceCounter(&now);
    uint64_t counts = uint64_t(now.QuadPart);
    uint64_t frequency = CounterFrequency();
    return counts / frequency * unitsPerSecond + counts % frequency * unitsPerSecond / frequency;
}

}  // namespace

void StartMillisecondClock() {}

uint64_t ReadClockMicros() { return ReadCounterIn(1000000u); }

uint64_t ReadPassMillis() { return ReadCounterIn(1000u); }
