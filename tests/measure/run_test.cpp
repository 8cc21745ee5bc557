// Scripted measurements: presses, closes and best scores, and what each run
// counts, saves and shows at its end.
#include <gtest/gtest.h>

#include "tests/support/scratch_dir.h"
#include "tests/measure/expected_calls.h"

namespace {

using namespace runtest;

// The wait for a press ends at 50 ms by default (a key other than Z), so the
// run's clock starts at 50 and pass k reads 50 + k: the last pass is the
// 10000th.
const std::vector<fake::Interval> kStartKey{{50, 60}};

// One scripted run: the inputs handed to the fake kit, then the state expected afterwards. The
// rows use designated initializers, which C++ accepts only in declaration order, so a new field
// must go where the rows can name it in turn. A field that a row leaves out keeps the default
// given here.
struct RunCase {
    const char* name;
    std::vector<fake::Interval> pad = {};
    std::vector<fake::Interval> other = kStartKey;
    // Rows that keep -1 expect the full 10000 passes, so it stands for a window that is not
    // closed.
    int64_t closeAtTime = -1;
    int padOtherBits = 0;
    int hiBefore = 5;
    // What the run must come to.
    int presses = 0;
    // Presses divided by ten and rounded down: 57 give 5 and 9 give 0. A run closed early is
    // divided by ten as well, so 60 presses in under three seconds still give 6.
    int score = 0;
    int secondsShown = 0;  // the TIME field at the end
    int64_t passes = 10000;
    int hiAfter = 5;
    // A run without a new best writes nothing, so the file is still absent at the end.
    std::string hiFile = "<missing>";
};

// Takes a by value and appends to that copy. The row that uses it puts a press at 30 ms before
// nine from 100 ms on: the first ends the wait and is still held when the passes begin, so the run
// counts 10.
std::vector<fake::Interval> Join(std::vector<fake::Interval> a, const std::vector<fake::Interval>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The file bytes carry an explicit length because a plain literal would end at its first zero
// byte. The run closed at clock 3000 has made 2950 passes, two whole seconds, hence TIME 10 - 2 =
// 8. A score of 0 beats a best of -1, so even a run closed on the start screen can save.
const RunCase kRuns[] = {
    {.name = "NoPresses"},
    {.name = "NinePressesRoundDownToZero", .pad = Presses(9, 100), .presses = 9},
    {.name = "FiftySevenPressesGiveFive", .pad = Presses(57, 100), .presses = 57, .score = 5},
    {.name = "HundredPressesGiveTen",
     .pad = Presses(100, 100),
     .presses = 100,
     .score = 10,
     .hiAfter = 10,
     .hiFile = std::string("\x0A\0\0\0", 4)},
    {.name = "HeldBitCountsOnce", .pad = {{100, 9000}}, .presses = 1},
    {.name = "ZHeldWhileJoypadPressedCountsOnceUntilBothReleased",
     .pad = {{100, 300}, {200, 400}, {500, 510}},
     .presses = 2},
    {.name = "InputEndingTheWaitCountsWhenStillHeld",
     .pad = Join({{30, 40}}, Presses(9, 100)),
     .other = {},
     .presses = 10,
     .score = 1},
    {.name = "BitsOtherThanTheButtonAreIgnored",
     .pad = Presses(57, 100),
     .padOtherBits = 0xFFEF,
     .presses = 57,
     .score = 5},
    {.name = "PressOnTheLastPassCounts", .pad = {{10050, 10060}}, .presses = 1},
    {.name = "PressAfterTheLastPassIsNotSeen", .pad = {{10051, 10060}}},
    {.name = "ScoreEqualToBestIsNotSaved",
     .pad = Presses(60, 100),
     .hiBefore = 6,
     .presses = 60,
     .score = 6,
     .hiAfter = 6},
    {.name = "NewBestIsSaved",
     .pad = Presses(60, 100),
     .presses = 60,
     .score = 6,
     .hiAfter = 6,
     .hiFile = std::string("\x06\0\0\0", 4)},
    {.name = "ClosedOnStartScreen", .other = {}, .closeAtTime = 0, .secondsShown = 10, .passes = 0},
    {.name = "ClosedOnStartScreenBelowNegativeBest",
     .other = {},
     .closeAtTime = 0,
     .hiBefore = -1,
     .secondsShown = 10,
     .passes = 0,
     .hiAfter = 0,
     .hiFile = std::string(4, '\0')},
    // The pump after pass 2950 (clock 3000) reports the close.
    {.name = "ClosedDuringRunOffersScoreSoFar",
     .pad = Presses(60, 100),
     .closeAtTime = 3000,
     .presses = 60,
     .score = 6,
     .secondsShown = 8,
     .passes = 2950,
     .hiAfter = 6,
     .hiFile = std::string("\x06\0\0\0", 4)},
};

// GoogleTest finds this through argument-dependent lookup and prints the row's name in its
// messages instead of the raw bytes.
void PrintTo(const RunCase& c, std::ostream* out) { *out << c.name; }

class ScriptedRun : public testing::TestWithParam<RunCase> {};

TEST_P(ScriptedRun, CountsSavesAndShowsResult) {
    const RunCase& c = GetParam();
    test_support::ScratchDir dir;
    UseSettings();
    HiScore = c.hiBefore;
    PressCount = 77;  // left over from an earlier run
    // Rows without presses expect 0 in PressCount and Score, which holds only if the run itself
    // clears both.
    Score = 7;
    fake::Script script;
    script.pad = c.pad;
    script.other = c.other;
    script.closeAtTime = c.closeAtTime;
    script.padOtherBits = c.padOtherBits;
    fake::Reset(script);

    RunMeasurement();

    // Fatal, because the counts and drawings of a run that had to be stopped would say nothing
    // about the checks below.
    ASSERT_FALSE(fake::Stuck()) << "expected the scripted inputs to end every wait";
    EXPECT_EQ(PressCount, c.presses) << "expected " << c.presses << " presses, got " << PressCount;
    EXPECT_EQ(Score, c.score) << "expected score " << c.score << ", got " << Score;
    // The loop reads the pad once per pass, so the number of reads is the number of passes.
    EXPECT_EQ(fake::CountOf("GetPadState"), c.passes)
        << "expected " << c.passes << " loop passes, got " << fake::CountOf("GetPadState");
    EXPECT_EQ(HiScore, c.hiAfter) << "expected best " << c.hiAfter << ", got " << HiScore;
    EXPECT_EQ(test_support::ScratchDir::Read("HiScore.dat"), c.hiFile) << "unexpected HiScore.dat bytes";
    // A new best is recognised by the changed HiScore: an equal score, 6 against 6, leaves it
    // alone and must not draw the HI SCORE field.
    EXPECT_EQ(AfterLastPump(), ResultScreen(c.hiAfter != c.hiBefore, c.secondsShown, c.presses, c.score))
        << "expected the result steps, with the HI SCORE field only for a new best";

    // Each counted press redraws the COUNT field with the new count.
    Calls expectedCounts;
    for (int n = 1; n <= c.presses; ++n) Append(expectedCounts, Field(n, 100, 120, 140));
    Calls drawnCounts;
    for (const fake::Call& call : DrawnWhileRunning()) {
        // Position (100, 120) picks out both calls of the COUNT field, its box and its text. TIME
        // starts at y 80 and the score fields at x 200, so neither is caught.
        if (call.ints[0] == 100 && call.ints[1] == 120) drawnCounts.push_back(call);
    }
    // A field is two calls, so dropping two leaves an empty list for a run without presses.
    drawnCounts.resize(drawnCounts.size() - 2);  // the result steps' COUNT field
    EXPECT_EQ(drawnCounts, expectedCounts) << "expected the COUNT field drawn once per press";
}

INSTANTIATE_TEST_SUITE_P(Runs, ScriptedRun, testing::ValuesIn(kRuns),
                         [](const testing::TestParamInfo<RunCase>& info) { return info.param.name; });

TEST(ScriptedRunOrder, ClockIsReadBeforeButtonsAndPumpEndsEachPass) {
    test_support::ScratchDir dir;
    UseSettings();
    HiScore = 5;
    fake::Script script;
    script.other = kStartKey;
    script.closeAtPumpCall = 3;  // the pump before the loop, then two passes
    fake::Reset(script);

    RunMeasurement();

    // Keeps just the four calls whose order matters here, so drawing done between them cannot
    // disturb the comparison.
    const Calls loop = fake::LogOf({"WaitForAnyInput", "GetMillisecondCount", "GetPadState", "PumpMessages"});
    const Calls expected{
        {"WaitForAnyInput", {}, ""},      {"GetMillisecondCount", {0}, ""}, {"PumpMessages", {}, ""},
        {"GetMillisecondCount", {0}, ""}, {"GetPadState", {0x1001}, ""},    {"PumpMessages", {}, ""},
        {"GetMillisecondCount", {0}, ""}, {"GetPadState", {0x1001}, ""},    {"PumpMessages", {}, ""},
    };
    EXPECT_EQ(loop, expected) << "expected start time, pump, then passes of clock, pad, pump";
}

}  // namespace
