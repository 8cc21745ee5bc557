// The millisecond count read through a cheaper counter: every call sees the
// millisecond the clock would give, the clock is read a few times a
// millisecond instead of on every call, and a counter that misleads costs at
// most a bounded number of calls. The counter and the clock are simulated.
#include <gtest/gtest.h>

#include <ctime>

#include "platform/kit.h"
#include "platform/sdl/seams/clock.h"
#include "platform/sdl/linux/tick_deadline.h"

namespace {

// A loop of calls, one every stepNs of clock time, against a counter that
// runs at counterPerNs ticks a nanosecond of the clock's.
struct Simulation {
    double counterPerNs;
    uint64_t startNs;
    uint64_t stepNs;
    uint64_t counterStart;
};

struct Outcome {
    long calls = 0;
    long clockReads = 0;
    long clockReadsAfterCalibration = 0;
    long mostCallsLate = 0;         // calls that returned a millisecond already past
    long mostCallsLateWatched = 0;  // the same from Change::watchFromNs on
    long clockReadsWatched = 0;
    double ticksPerNsAtEnd = 0;
};

// What happens to the counter from atNs on: it runs at rateFrom instead (when
// not negative), and it jumps forward by jumpTicks while the clock does not.
struct Change {
    uint64_t atNs = 0;
    double rateFrom = -1;
    uint64_t jumpTicks = 0;
    uint64_t watchFromNs = ~uint64_t(0);
};

// How the kit's clock uses the deadline: the counter first, the clock when
// the deadline says so. Times in the change are from the simulation's start.
Outcome Simulate(const Simulation& s, uint64_t lengthNs, const Change& change = {}) {
    TickDeadline tick;
    Outcome out;
    uint64_t millis = 0;
    long late = 0;
    double advanced = 0;  // ticks since the start, kept small for a double's precision
    for (uint64_t ns = s.startNs; ns < s.startNs + lengthNs; ns += s.stepNs) {
        const bool changed = ns - s.startNs >= change.atNs;
        const double rate = changed && change.rateFrom >= 0 ? change.rateFrom : s.counterPerNs;
        advanced += rate * double(s.stepNs);
        const uint64_t counter = s.counterStart + uint64_t(advanced) + (changed ? change.jumpTicks : 0);
        const bool watched = ns - s.startNs >= change.watchFromNs;
        ++out.calls;
        if (out.calls == 1 || MustReadClock(tick, counter)) {
            NoteClockRead(tick, counter, ns);
            millis = ns / 1'000'000;
            ++out.clockReads;
            if (ns - s.startNs > kCalibrationNs) ++out.clockReadsAfterCalibration;
            if (watched) ++out.clockReadsWatched;
        }
        late = millis == ns / 1'000'000 ? 0 : late + 1;
        if (late > out.mostCallsLate) out.mostCallsLate = late;
        if (watched && late > out.mostCallsLateWatched) out.mostCallsLateWatched = late;
    }
    out.ticksPerNsAtEnd = tick.ticksPerNs;
    return out;
}

// Clock reads to expect over a stretch once the rate is known: one in
// kMostCallsWithoutClock calls, and those within kDeadlineGuardNs of each tick.
long ClockReadsWhenCalibrated(long calls, uint64_t lengthNs, uint64_t stepNs) {
    const long guardCalls = long(kDeadlineGuardNs / stepNs) + 8;
    return calls / long(kMostCallsWithoutClock) + long(lengthNs / 1'000'000) * guardCalls;
}

struct Case {
    const char* name;
    Simulation simulation;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

const Case kCases[] = {
    {"ThreeTicksANanosecond", {3.0, 5'000'000'000, 17, 1000}},
    {"SlowCounterStartedMidMillisecond", {0.4, 7'123'456'789, 23, 0}},
    {"CounterNearItsTop", {2.5, 1'999'999, 31, ~uint64_t(0) - (uint64_t(1) << 40)}},
    {"SlowLoop", {1.0, 42'000'500'000, 997, 123}},
};

class TickDeadlineCase : public testing::TestWithParam<Case> {};

TEST_P(TickDeadlineCase, EveryCallSeesTheClocksMillisecondAndTheClockIsRarelyRead) {
    const Simulation& s = GetParam().simulation;
    const uint64_t length = 150'000'000;  // 150 ms: calibrated after 50
    Outcome out = Simulate(s, length);
    EXPECT_EQ(out.mostCallsLate, 0) << "expected no call to return a millisecond already past";
    const long callsAfter = long(out.calls * (length - kCalibrationNs) / length);
    EXPECT_LE(out.clockReadsAfterCalibration,
              ClockReadsWhenCalibrated(callsAfter, length - kCalibrationNs, s.stepNs))
        << "of " << out.calls << " calls";
}

INSTANTIATE_TEST_SUITE_P(Counters, TickDeadlineCase, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

// A counter that misleads after calibration: slower than measured (more
// than the margins cover) or stopped.
TEST(TickDeadline, AMisleadingCounterLetsATickWaitAtMostTheCallLimit) {
    const Simulation s{2.0, 1'000'000'000, 19, 0};
    for (double rateAfter : {0.5, 0.0}) {
        Change change;
        change.atNs = 60'000'000;
        change.rateFrom = rateAfter;
        Outcome out = Simulate(s, 120'000'000, change);
        EXPECT_GT(out.mostCallsLate, 0) << "rate " << rateAfter << ": expected the counter to mislead";
        EXPECT_LE(out.mostCallsLate, long(kMostCallsWithoutClock)) << "rate " << rateAfter;
    }
}

// The counter moves on by an hour while the clock stands still (a suspend to
// idle, a paused virtual machine): the rate is measured anew, and once it is,
// every tick is read on time again and the clock rarely.
TEST(TickDeadline, ACounterThatJumpsForwardIsMeasuredAnew) {
    const Simulation s{2.0, 3'000'000'000, 19, 77};
    const uint64_t length = 400'000'000;
    Change change;
    change.atNs = 150'000'000;
    change.jumpTicks = uint64_t(3600e9 * s.counterPerNs);
    change.watchFromNs = change.atNs + kCalibrationNs + 3 * kCheckSpanNs;
    Outcome out = Simulate(s, length, change);
    EXPECT_NEAR(out.ticksPerNsAtEnd, s.counterPerNs, s.counterPerNs * 1e-4)
        << "expected the counter's rate measured anew after the jump";
    EXPECT_EQ(out.mostCallsLateWatched, 0) << "expected every tick read on time once the rate is known";
    const uint64_t watchedNs = length - change.watchFromNs;
    EXPECT_LE(out.clockReadsWatched,
              ClockReadsWhenCalibrated(long(watchedNs / s.stepNs), watchedNs, s.stepNs));
}

// One reading that comes late (the thread stopped between the counter and
// the clock) keeps the rate: it neither changes it nor has it measured anew.
TEST(TickDeadline, OneLateReadingKeepsTheRate) {
    constexpr uint64_t kMs = 1'000'000;
    TickDeadline tick;
    for (uint64_t ns = 0; ns <= 100 * kMs; ns += kMs) NoteClockRead(tick, 2 * ns, ns);
    const double rate = tick.ticksPerNs;
    ASSERT_DOUBLE_EQ(rate, 2.0) << "expected the rate measured";
    NoteClockRead(tick, 2 * 110 * kMs, 115 * kMs);
    EXPECT_EQ(tick.ticksPerNs, rate) << "expected the late reading to leave the rate as it was";
    EXPECT_TRUE(MustReadClock(tick, 2 * 110 * kMs + 1)) << "expected the next call to read the clock";
    NoteClockRead(tick, 2 * 116 * kMs, 116 * kMs);
    EXPECT_DOUBLE_EQ(tick.ticksPerNs, rate) << "expected the rate kept, not measured anew";
    EXPECT_FALSE(MustReadClock(tick, 2 * 116 * kMs + 1)) << "expected the counter trusted again";
}

TEST(TickDeadline, ACounterThatWentBackReadsTheClockAndMeasuresAgain) {
    TickDeadline tick;
    NoteClockRead(tick, 1000, 0);
    NoteClockRead(tick, 1000 + 2 * kCalibrationNs, kCalibrationNs);
    ASSERT_GT(tick.ticksPerNs, 0);
    EXPECT_FALSE(MustReadClock(tick, 1001 + 2 * kCalibrationNs));
    EXPECT_TRUE(MustReadClock(tick, 500))
        << "expected a counter below its last reading to send the call to the clock";
    NoteClockRead(tick, 500, kCalibrationNs + 10);
    EXPECT_EQ(tick.ticksPerNs, 0) << "expected the rate measured again";
    EXPECT_TRUE(MustReadClock(tick, 501)) << "expected every call to read the clock until it is";
}

#ifndef _WIN32
// The kit's own clock on this machine, whichever way it reads: behind the
// clock read just before it for at most the calls that the counter may
// mislead (a read of the clock after a thread that slept is later, which is
// fine).
TEST(MillisecondCount, BehindTheMonotonicClockForAtMostTheCallLimit) {
    StartMillisecondClock();
    const auto clockMillis = [] {
        timespec now;
        clock_gettime(CLOCK_MONOTONIC, &now);
        return (int64_t(now.tv_sec) * 1000 + now.tv_nsec / 1000000) & 0x7FFFFFFF;
    };
    const int64_t until = clockMillis() + 150;
    long behind = 0, longestBehind = 0, calls = 0;
    for (int64_t before = clockMillis(); before < until; before = clockMillis()) {
        const int64_t kit = GetMillisecondCount(0);
        behind = ((kit - before) & 0x7FFFFFFF) > 0x40000000 ? behind + 1 : 0;
        if (behind > longestBehind) longestBehind = behind;
        ++calls;
    }
    EXPECT_LE(longestBehind, long(kMostCallsWithoutClock)) << "calls in a row behind the clock, of " << calls;
}
#endif

}  // namespace
