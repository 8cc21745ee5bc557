// When the millisecond count may have moved on, told by a counter that is
// cheaper to read than the clock.
//
// The polling loop asks for the millisecond count tens of thousands of times
// within each millisecond, and reading the monotonic clock is most of a pass.
// Where the processor's time-stamp counter runs at a fixed rate, a call reads
// the counter instead and goes to the clock only once the counter says the
// next millisecond may have begun. The clock stays the only source of the
// count: the counter only decides when to read it, and it decides early.
//
// Pure arithmetic on counter values and clock readings, so the tests can
// drive it with counters of their own.
#pragma once

#include <cstdint>

struct TickDeadline {
    // Counter ticks per nanosecond, measured against the clock; 0 until the
    // counter has been compared with the clock over kCalibrationNs.
    double ticksPerNs = 0;
    uint64_t firstCounter = 0;
    uint64_t firstNs = 0;
    bool started = false;
    // The counter just before the last clock reading, and the counter value
    // from which the clock must be read again.
    uint64_t counterAtRead = 0;
    uint64_t deadline = 0;
    // Calls left until the clock is read whatever the counter says.
    uint32_t callsLeft = 0;
};

// Long enough that the counter's rate is known to a few parts per million.
constexpr uint64_t kCalibrationNs = 50'000'000;
// The deadline falls this share of the way to the next millisecond: the
// clock may run up to 1 % faster than the counter said (NTP slews it by at
// most 0.05 %) and the tick is still read on time.
constexpr double kDeadlineShare = 0.99;
// And it falls at least this long before it: the counter is read without
// waiting for the instructions before it, so it may run a little behind
// a clock read by the same thread just before.
constexpr uint64_t kDeadlineGuardNs = 2'000;
// A counter that misleads in a way no check sees (a virtual machine moved to
// another host mid-run) still lets the loop see a tick within this many
// calls of it: a few microseconds at the loop's rate.
constexpr uint32_t kMostCallsWithoutClock = 256;

// Whether this call must read the clock.
inline bool MustReadClock(TickDeadline& d, uint64_t counter) {
    if (counter >= d.deadline || counter < d.counterAtRead) return true;
    return --d.callsLeft == 0;
}

// A clock reading (nanoseconds) just after the counter read `counterBefore`:
// sets the next deadline.
inline void NoteClockRead(TickDeadline& d, uint64_t counterBefore, uint64_t ns) {
    d.counterAtRead = counterBefore;
    d.deadline = counterBefore;  // until the rate is known, every call reads
    d.callsLeft = kMostCallsWithoutClock;
    if (!d.started || counterBefore < d.firstCounter || ns < d.firstNs) {
        // A counter that went back (a new processor, a resumed machine) is
        // measured again from here.
        d = TickDeadline{};
        d.started = true;
        d.firstCounter = d.counterAtRead = d.deadline = counterBefore;
        d.firstNs = ns;
        d.callsLeft = kMostCallsWithoutClock;
        return;
    }
    if (ns - d.firstNs >= kCalibrationNs) {
        d.ticksPerNs = double(counterBefore - d.firstCounter) / double(ns - d.firstNs);
    }
    if (d.ticksPerNs <= 0) return;
    const double waitNs = double(1'000'000 - ns % 1'000'000) * kDeadlineShare - double(kDeadlineGuardNs);
    if (waitNs > 0) d.deadline = counterBefore + uint64_t(waitNs * d.ticksPerNs);
}
