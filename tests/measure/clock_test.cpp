// The TIME and polling-rate fields over the ten seconds: once per new second,
// across a wrap of the 31-bit clock, and after a pass that came late.
#include <gtest/gtest.h>

#include "tests/support/scratch_dir.h"
#include "tests/measure/expected_calls.h"

namespace {

using namespace runtest;

constexpr int64_t kClockMax = 0x7FFFFFFF;

struct ClockCase {
    const char* name;
    int64_t clockStart;  // virtual time; the run's clock starts 50 ms later
};

const ClockCase kClocks[] = {
    {"SteadyClock", 0},
    {"ClockWrapsMidRun", kClockMax - 3000},
    {"ClockWrapsRightAfterStart", kClockMax - 50},
    {"ClockWrapsOnLastPass", kClockMax - 50 - 9999},
};

void PrintTo(const ClockCase& c, std::ostream* out) { *out << c.name; }

class TenSeconds : public testing::TestWithParam<ClockCase> {};

// The clock rises 1 ms per reading: pass k is at k ms, so the first update
// (pass 1000) counts the 999 passes before it and each later one 1000.
TEST_P(TenSeconds, TimeAndRateFieldsOncePerSecond) {
    test_support::ScratchDir dir;
    UseSettings();
    HiScore = 5;
    fake::Script script;
    script.clockStart = GetParam().clockStart;
    script.other = {{script.clockStart + 50, script.clockStart + 60}};
    fake::Reset(script);

    RunMeasurement();

    ASSERT_FALSE(fake::Stuck()) << "expected the run to end by itself, got a runaway loop";
    Calls expected;
    for (int second = 1; second <= 10; ++second) {
        Append(expected, Field(10 - second, 100, 80, 100));
        Append(expected, Rate(second == 1 ? 999 : 1000));
    }
    Append(expected, ResultScreen(false, 0, 0, 0));
    EXPECT_EQ(DrawnWhileRunning(), expected)
        << "expected TIME 9 to 0 and the polling rate once per second, then the result";
    EXPECT_EQ(fake::CountOf("GetPadState"), 10000)
        << "expected 10000 passes, got " << fake::CountOf("GetPadState");
}

INSTANTIATE_TEST_SUITE_P(Clocks, TenSeconds, testing::ValuesIn(kClocks),
                         [](const testing::TestParamInfo<ClockCase>& info) { return info.param.name; });

// The window lost the focus after pass 4000 and the kit held it until 25 s
// had passed: that pass shows TIME -15 and ends the run, which shows it again.
TEST(LatePass, ShowsNegativeTimeTwice) {
    test_support::ScratchDir dir;
    UseSettings();
    HiScore = 5;
    fake::Script script;
    script.other = {{50, 60}};
    script.holds = {{4050, 25050}};
    fake::Reset(script);

    RunMeasurement();

    ASSERT_FALSE(fake::Stuck()) << "expected the run to end by itself, got a runaway loop";
    Calls expected;
    for (int second = 1; second <= 4; ++second) {
        Append(expected, Field(10 - second, 100, 80, 100));
        Append(expected, Rate(second == 1 ? 999 : 1000));
    }
    Append(expected, Field(-15, 100, 80, 100));
    Append(expected, Rate(1));
    Append(expected, ResultScreen(false, -15, 0, 0));
    EXPECT_EQ(DrawnWhileRunning(), expected) << "expected TIME -15 on the late pass and at the end";
    EXPECT_EQ(fake::CountOf("GetPadState"), 4001)
        << "expected the late pass to be the last, got " << fake::CountOf("GetPadState") << " passes";
}

}  // namespace
