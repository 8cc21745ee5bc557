// The system's monotonic clock, as the kit reads it.
//
// Implemented by linux/clock.cpp (CLOCK_MONOTONIC, read when the time-stamp
// counter says a tick is due) and windows/clock.cpp (QueryPerformanceCounter).
// The pass reading that the kit keeps of it is input/pass_clock.h's.
#pragma once

#include <cstdint>

// Chooses how the millisecond count is read on this machine, and logs it;
// called once the kit has started. Before it, every call reads the clock.
void StartMillisecondClock();

// Microseconds from the monotonic clock.
uint64_t ReadClockMicros();

// Milliseconds from the monotonic clock, for one polling pass: as cheap as
// the system allows (a read may be skipped while the millisecond cannot have
// changed).
uint64_t ReadPassMillis();
