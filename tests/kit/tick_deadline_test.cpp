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
    long mostCallsLate = 0;  // calls that returned a millisecond already past
};

// How the kit's clock uses the deadline: the counter first, the clock when
// the deadline says so.
Outcome Simulate(const Simulation& s, uint64_t lengthNs, double counterRateFrom = 0, uint64_t rateChangeNs = 0) {
    TickDeadline tick;
    Outcome out;
    uint64_t millis = 0;
    long late = 0;
    double advanced = 0;  // ticks since the start, kept small for a double's precision
    for (uint64_t ns = s.startNs; ns < s.startNs + lengthNs; ns += s.stepNs) {
        const double rate = (rateChangeNs != 0 && ns - s.startNs >= rateChangeNs) ? counterRateFrom : s.counterPerNs;
        advanced += rate * double(s.stepNs);
        const uint64_t counter = s.counterStart + uint64_t(advanced);
        ++out.calls;
        if (out.calls == 1 || MustReadClock(tick, counter)) {
            NoteClockRead(tick, counter, ns);
            millis = ns / 1'000'000;
            ++out.clockReads;
            if (ns - s.startNs > kCalibrationNs) ++out.clockReadsAfterCalibration;
        }
        late = millis == ns / 1'000'000 ? 0 : late + 1;
        if (late > out.mostCallsLate) out.mostCallsLate = late;
    }
    return out;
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
    // Once calibrated: one read in kMostCallsWithoutClock calls, and those
    // within kDeadlineGuardNs of each tick.
    const long callsAfter = long(out.calls * (length - kCalibrationNs) / length);
    const long millisecondsAfter = long((length - kCalibrationNs) / 1'000'000);
    const long guardCalls = long(kDeadlineGuardNs / s.stepNs) + 8;
    EXPECT_LE(out.clockReadsAfterCalibration, callsAfter / long(kMostCallsWithoutClock) + millisecondsAfter * guardCalls)
        << "of " << out.calls << " calls";
}

INSTANTIATE_TEST_SUITE_P(Counters, TickDeadlineCase, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

// A counter that misleads after calibration: slower than measured (more
// than the margins cover) or stopped.
TEST(TickDeadline, AMisleadingCounterLetsATickWaitAtMostTheCallLimit) {
    const Simulation s{2.0, 1'000'000'000, 19, 0};
    for (double rateAfter : {0.5, 0.0}) {
        Outcome out = Simulate(s, 120'000'000, rateAfter, 60'000'000);
        EXPECT_GT(out.mostCallsLate, 0) << "rate " << rateAfter << ": expected the counter to mislead";
        EXPECT_LE(out.mostCallsLate, long(kMostCallsWithoutClock)) << "rate " << rateAfter;
    }
}

TEST(TickDeadline, ACounterThatWentBackReadsTheClockAndMeasuresAgain) {
    TickDeadline tick;
    NoteClockRead(tick, 1000, 0);
    NoteClockRead(tick, 1000 + 2 * kCalibrationNs, kCalibrationNs);
    ASSERT_GT(tick.ticksPerNs, 0);
    EXPECT_FALSE(MustReadClock(tick, 1001 + 2 * kCalibrationNs));
    EXPECT_TRUE(MustReadClock(tick, 500)) << "expected a counter below its last reading to send the call to the clock";
    NoteClockRead(tick, 500, kCalibrationNs + 10);
    EXPECT_EQ(tick.ticksPerNs, 0) << "expected the rate measured again";
    EXPECT_TRUE(MustReadClock(tick, 501)) << "expected every call to read the clock until it is";
}

#ifndef _WIN32
// The kit's own clock on this machine, whichever way it reads: never behind
// the clock read just before it.
TEST(MillisecondCount, NeverBehindTheMonotonicClock) {
    StartMillisecondClock();
    const auto clockMillis = [] {
        timespec now;
        clock_gettime(CLOCK_MONOTONIC, &now);
        return (int64_t(now.tv_sec) * 1000 + now.tv_nsec / 1000000) & 0x7FFFFFFF;
    };
    const int64_t until = clockMillis() + 150;
    long behind = 0, calls = 0;
    for (int64_t before = clockMillis(); before < until; before = clockMillis()) {
        const int64_t kit = GetMillisecondCount(0);
        // Later is fine (the thread may have slept between the two reads).
        if (((kit - before) & 0x7FFFFFFF) > 0x40000000) ++behind;
        ++calls;
    }
    EXPECT_EQ(behind, 0) << "of " << calls << " calls";
}
#endif

}  // namespace
