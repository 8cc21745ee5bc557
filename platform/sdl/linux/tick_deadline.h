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
// The counter is checked against the clock every kCheckSpanNs: over the span
// since a reading that agreed well, the counter at the measured rate must
// tell the clock's time within kAgreementShare of it and kAgreementNs. A
// reading that disagrees is let pass once (the thread may have stopped
// between the counter and the clock, which a loaded machine does often); a
// second one in a row means that the counter no longer runs with the clock
// (it went on while the clock stood still in a suspend to idle or a paused
// virtual machine, or its rate changed), and the rate is measured anew.
// Smaller errors of the rate, such as a first measurement taken by a reading
// that came late, fade as the rate is averaged from the first reading on;
// meanwhile a tick may wait for the call limit.
//
// Pure arithmetic on counter values and clock readings, so the tests can
// drive it with counters of their own.
#pragma once

#include <cmath>
#include <cstdint>

struct TickDeadline {
    // Counter ticks per nanosecond, measured against the clock from the
    // first reading on; 0 until they have been compared over kCalibrationNs.
    double ticksPerNs = 0;
    uint64_t firstCounter = 0;
    uint64_t firstNs = 0;
    bool started = false;
    // The last checked reading that agreed well, and whether the last check
    // disagreed.
    uint64_t checkCounter = 0;
    uint64_t checkNs = 0;
    bool disagreed = false;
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
// A counter that misleads in a way no check sees still lets the loop see a
// tick within this many calls of it: a few microseconds at the loop's rate.
constexpr uint32_t kMostCallsWithoutClock = 256;
// How often the counter is checked against the clock, and how far they may
// disagree: more than a first measurement of the rate is ever wrong, and
// more than an interrupt between the two readings takes.
constexpr uint64_t kCheckSpanNs = 10'000'000;
constexpr double kAgreementShare = 0.1;
constexpr uint64_t kAgreementNs = 1'000'000;

// Whether this call must read the clock.
inline bool MustReadClock(TickDeadline& d, uint64_t counter) {
    if (counter >= d.deadline || counter < d.counterAtRead) return true;
    return --d.callsLeft == 0;
}

// Measures the rate anew from this reading; every call reads the clock until
// it is known.
inline void StartCalibration(TickDeadline& d, uint64_t counter, uint64_t ns) {
    d = TickDeadline{};
    d.started = true;
    d.firstCounter = d.checkCounter = d.counterAtRead = d.deadline = counter;
    d.firstNs = d.checkNs = ns;
    d.callsLeft = kMostCallsWithoutClock;
}

// How far the counter at the measured rate is from the clock's time since
// the last reading that agreed well, as a share of what they may disagree.
inline double CounterDisagreement(const TickDeadline& d, uint64_t counter, uint64_t ns) {
    const double clockNs = double(ns - d.checkNs);
    const double counterNs = double(int64_t(counter - d.checkCounter)) / d.ticksPerNs;
    return std::fabs(counterNs - clockNs) / (clockNs * kAgreementShare + double(kAgreementNs));
}

// A clock reading (nanoseconds) just after the counter read `counterBefore`:
// sets the next deadline.
inline void NoteClockRead(TickDeadline& d, uint64_t counterBefore, uint64_t ns) {
    if (!d.started || counterBefore < d.firstCounter || ns < d.checkNs) {
        // A counter that went back (a new processor, a resumed machine) is
        // measured again from here.
        StartCalibration(d, counterBefore, ns);
        return;
    }
    d.counterAtRead = counterBefore;
    d.deadline = counterBefore;  // until the rate is known, every call reads
    d.callsLeft = kMostCallsWithoutClock;
    const bool calibrated = d.ticksPerNs > 0;
    if (!calibrated && ns - d.firstNs < kCalibrationNs) return;
    if (!calibrated || ns - d.checkNs >= kCheckSpanNs) {
        const double disagreement = calibrated ? CounterDisagreement(d, counterBefore, ns) : 0;
        if (disagreement > 1) {
            if (d.disagreed) {
                StartCalibration(d, counterBefore, ns);
            } else {
                d.disagreed = true;  // and the next call reads the clock again
            }
            return;
        }
        d.disagreed = false;
        // Only a reading that agrees well is checked against later: one that
        // came a little late would make the next look later than it is.
        if (disagreement <= 0.5) {
            d.checkCounter = counterBefore;
            d.checkNs = ns;
        }
        d.ticksPerNs = double(counterBefore - d.firstCounter) / double(ns - d.firstNs);
        if (d.ticksPerNs <= 0) return;
    }
    const double waitNs = double(1'000'000 - ns % 1'000'000) * kDeadlineShare - double(kDeadlineGuardNs);
    if (waitNs > 0) d.deadline = counterBefore + uint64_t(waitNs * d.ticksPerNs);
}
