// The whole program against the scripted kit: start-up, failed starts, the
// main loop between measurements and the ways it ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/program.h"
#include "records/hiscore.h"
#include "records/settings.h"
#include "tests/fake/fake_kit.h"
#include "tests/support/scratch_dir.h"

namespace {

using Calls = std::vector<fake::Call>;

const char kSettingsFile[] =
    "// test settings\n"
    "AntiAlias=false\nAntiAliasType=0\nFontBold=false\nFontName=\nFontSize=16\n"
    "TextCol=FFFFFF\nBackCol=000000\n";

const Calls kConfiguring{
    {"SetScreenMode", {640, 480, 16, 60}, ""},
    {"SetWindowTitle", {}, "mashmeter.exe"},
    {"ChangeWindowMode", {1}, ""},
    {"SetWindowIcon", {256}, ""},
    {"InitKit", {}, ""},
};

Calls With(Calls calls, const Calls& more) {
    calls.insert(calls.end(), more.begin(), more.end());
    return calls;
}

// After a measurement: the pause, the wait for a press, the test that finds
// the window closed, and shut-down.
const Calls kPauseThenLeave{
    {"WaitMilliseconds", {1000}, ""},
    {"WaitForAnyInput", {}, ""},
    {"PumpMessages", {}, ""},
    {"EndKit", {}, ""},
};

std::vector<fake::Interval> Presses(int count, int64_t from) {
    std::vector<fake::Interval> presses;
    for (int i = 0; i < count; ++i) presses.push_back({from + i * 20, from + i * 20 + 10});
    return presses;
}

std::vector<fake::Interval> Join(std::vector<fake::Interval> a, const std::vector<fake::Interval>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct ProgramCase {
    const char* name;
    fake::Script script;
    bool settingsFile = true;
    std::string hiFile = "";  // bytes of HiScore.dat at start; empty: none
    // What must come of it.
    int exitCode = 0;
    Calls wholeLog = {};                    // when not empty, the exact log
    Calls tail = {};                        // otherwise, how the log ends
    int64_t runs = 0;                       // start screens drawn
    std::vector<std::string> hiShown = {};  // HI SCORE field texts, in order
    int64_t endTime = -1;                   // the fake's clock at the end; -1: not checked
    std::string hiFileAfter = "<missing>";
    std::vector<std::string> logLines = {};  // the kit's diagnostics from the files
};

fake::Script InitFails() {
    fake::Script s;
    s.initKitResult = -1;
    return s;
}
fake::Script Closing(int64_t atTime, std::vector<fake::Interval> other = {},
                     std::vector<fake::Interval> pad = {}) {
    fake::Script s;
    s.closeAtTime = atTime;
    s.other = std::move(other);
    s.pad = std::move(pad);
    return s;
}
fake::Script ClosingAtPump(int64_t call) {
    fake::Script s;
    s.closeAtPumpCall = call;
    return s;
}

// With a start key at 50 ms the run's clock starts at 50; its last pass is
// at 10050 and the pause ends at 11051 (the last reading's 1 ms, then 1000).
const ProgramCase kPrograms[] = {
    {.name = "InitKitFailsCallsNothingElse", .script = InitFails(), .exitCode = -1, .wholeLog = kConfiguring},
    {.name = "NoSettingsFileEndsKit",
     .script = ClosingAtPump(1),
     .settingsFile = false,
     .exitCode = -1,
     .wholeLog = With(kConfiguring, {{"EndKit", {}, ""}}),
     .logLines = {"mashmeter.ini: cannot open it: No such file or directory"}},
    {.name = "ClosedBeforeFirstRun",
     .script = ClosingAtPump(1),
     .wholeLog = With(kConfiguring, {{"PumpMessages", {}, ""}, {"EndKit", {}, ""}})},
    {.name = "ClosedOnStartScreenEndsAfterPause",
     .script = Closing(10),
     .tail = kPauseThenLeave,
     .runs = 1,
     .hiShown = {"5"},
     .endTime = 1011},
    {.name = "ClosedDuringRunEndsAfterPause",
     .script = Closing(3000, {{50, 60}}),
     .tail = kPauseThenLeave,
     .runs = 1,
     .hiShown = {"5"},
     .endTime = 4001},
    {.name = "ClosedDuringPauseEndsAfterPause",
     .script = Closing(10500, {{50, 60}}),
     .tail = kPauseThenLeave,
     .runs = 1,
     .hiShown = {"5"},
     .endTime = 11051},
    {.name = "ClosedOnResultScreenEndsAtOnce",
     .script = Closing(12000, {{50, 60}}),
     .tail = kPauseThenLeave,
     .runs = 1,
     .hiShown = {"5"},
     .endTime = 12000},
    // Run 1 makes 80 presses and beats the stored 7; the key at 12000 leaves
    // its result, the key at 12500 starts run 2 (60 presses, no new best),
    // and the window closes during run 2.
    {.name = "TwoRunsKeepTheBest",
     .script = Closing(15000, {{50, 60}, {12000, 12010}, {12500, 12510}},
                       Join(Presses(80, 100), Presses(60, 12600))),
     .hiFile = std::string("\x07\0\0\0", 4),
     .tail = kPauseThenLeave,
     .runs = 2,
     .hiShown = {"7", "8", "8"},
     .endTime = 16001,
     .hiFileAfter = std::string("\x08\0\0\0", 4)},
};

void PrintTo(const ProgramCase& c, std::ostream* out) { *out << c.name; }

class Program : public testing::TestWithParam<ProgramCase> {};

TEST_P(Program, RunsAndEndsAsScripted) {
    const ProgramCase& c = GetParam();
    test_support::ScratchDir dir;
    if (c.settingsFile) test_support::ScratchDir::Write("mashmeter.ini", kSettingsFile);
    if (!c.hiFile.empty()) test_support::ScratchDir::Write("HiScore.dat", c.hiFile);
    Settings = {};
    HiScore = 0;
    fake::Reset(c.script);

    const int exitCode = RunProgram();

    ASSERT_FALSE(fake::Stuck()) << "expected the script to end every wait";
    EXPECT_EQ(exitCode, c.exitCode) << "expected exit code " << c.exitCode << ", got " << exitCode;
    const Calls& log = fake::Log();
    if (!c.wholeLog.empty()) {
        EXPECT_EQ(log, c.wholeLog) << "expected exactly these kit calls";
    } else {
        const Calls head(log.begin(), log.begin() + std::min<std::ptrdiff_t>(5, std::ssize(log)));
        EXPECT_EQ(head, kConfiguring) << "expected the configuring calls, then InitKit";
        const Calls tail(log.end() - std::min(std::ssize(log), std::ssize(c.tail)), log.end());
        EXPECT_EQ(tail, c.tail) << "expected the log to end with these calls";
    }
    const Calls screens = fake::LogOf({"FillBox"});
    const int64_t runs =
        std::count(screens.begin(), screens.end(), fake::Call{"FillBox", {0, 0, 640, 480, 0, 1}, ""});
    EXPECT_EQ(runs, c.runs) << "expected " << c.runs << " start screens, got " << runs;
    std::vector<std::string> hiShown;
    for (const fake::Call& call : fake::LogOf({"DrawTextAt"})) {
        if (call.ints[0] == 200 && call.ints[1] == 30) hiShown.push_back(call.text);
    }
    EXPECT_EQ(hiShown, c.hiShown) << "expected these HI SCORE field texts";
    EXPECT_EQ(fake::LogLines(), c.logLines) << "expected these lines in the kit's log";
    if (c.endTime >= 0) {
        EXPECT_EQ(fake::Now(), c.endTime)
            << "expected the program to end at " << c.endTime << " ms, got " << fake::Now();
    }
    EXPECT_EQ(test_support::ScratchDir::Read("HiScore.dat"), c.hiFileAfter) << "unexpected HiScore.dat bytes";
}

INSTANTIATE_TEST_SUITE_P(Scripts, Program, testing::ValuesIn(kPrograms),
                         [](const testing::TestParamInfo<ProgramCase>& info) { return info.param.name; });

}  // namespace
