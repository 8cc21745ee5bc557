// The run's line in "Log.txt" against the run itself: one real measurement on
// the SDL kit, its presses pushed from another thread as SDL key events.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <regex>
#include <sstream>
#include <vector>
#include <string>
#include <thread>

#include "measure/run.h"
#include "records/settings.h"
#include "records/hiscore.h"
#include "tests/kit/kit_fixture.h"

namespace kit_test {
namespace {

void SleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// x ends the start screen's wait and is not counted; then presses of Z,
// some a few milliseconds apart and some pushed together, so that the loop
// sees them between two of its reads.
void PlayPresses(int spaced, int together) {
    SleepMs(100);
    PushKey(SDL_SCANCODE_X, true);
    SleepMs(30);
    PushKey(SDL_SCANCODE_X, false);
    SleepMs(30);
    for (int i = 0; i < spaced; ++i) {
        PushKey(SDL_SCANCODE_Z, true);
        SleepMs(2);
        PushKey(SDL_SCANCODE_Z, false);
        SleepMs(2);
    }
    for (int i = 0; i < together; ++i) PushKey(SDL_SCANCODE_Z, true), PushKey(SDL_SCANCODE_Z, false);
}

TEST(RunLine, HoldsTheRunsOwnCountAndScore) {
    ScratchDir scratch;
    UseDummyVideo();
    ASSERT_EQ(InitKit(), 0) << "expected the kit to start under the dummy driver";
    Settings.FontSize = 16;
    Settings.TextCol = 0xFFFFFF;
    HiScore = 2;  // beaten by the run: History.csv must keep the best before it
    std::thread player(PlayPresses, 25, 12);
    RunMeasurement();
    player.join();
    WaitMilliseconds(0);  // the pause after a run
    EndKit();

    EXPECT_EQ(PressCount, 37) << "expected the run to count 37 presses, got " << PressCount;
    std::string log = ScratchDir::Read("Log.txt");
    std::smatch line;
    ASSERT_TRUE(
        std::regex_search(log, line, std::regex("run: (\\d+) presses, score (\\d+), (\\d+) passes\r?\n")))
        << "expected a run line in the log, got:\n"
        << log;
    EXPECT_EQ(std::stoi(line[1]), PressCount) << "expected the line's presses to be the run's count";
    EXPECT_EQ(std::stoi(line[2]), Score) << "expected the line's score to be the run's score";
    EXPECT_GT(std::stol(line[3]), 10000) << "expected the loop's passes, got " << line[3];
    EXPECT_EQ(line.suffix().str().find("run: "), std::string::npos) << "expected one run line, got the log:\n"
                                                                    << log;

    // The same run in History.csv, with a time for each press.
    std::string history = ScratchDir::Read("History.csv");
    std::smatch run;
    ASSERT_TRUE(std::regex_match(history, run,
                                 std::regex("when,presses,score,best_before,passes,cut_short,press_ms\n"
                                            "[0-9T:+-]{25},(\\d+),(\\d+),2,(\\d+),no,([0-9 ]*)\n")))
        << "expected the header and one line with best before 2, got:\n"
        << history;
    EXPECT_EQ(run[1].str() + " " + run[2].str() + " " + run[3].str(), line[1].str() + " " + line[2].str() + " " + line[3].str())
        << "expected the presses, score and passes of the run line";
    std::vector<long> times;
    std::istringstream words(run[4].str());
    for (long ms; words >> ms;) times.push_back(ms);
    ASSERT_EQ(times.size(), 37u) << "expected a time for each press: " << run[4];
    for (std::size_t i = 1; i < times.size(); ++i) {
        EXPECT_LE(times[i - 1], times[i]) << "expected the press times in order: " << run[4];
    }
    // The presses were pushed about 60 ms after the wait ended, over about 100 ms.
    EXPECT_GE(times.front(), 20) << "expected the first press well after the start: " << run[4];
    EXPECT_LE(times.back(), 2000) << "expected the last press early in the run: " << run[4];
}

}  // namespace
}  // namespace kit_test
