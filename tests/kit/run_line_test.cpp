// The run's line in "Log.txt" against the run itself: one real measurement on
// the SDL kit, its presses pushed from another thread as SDL key events.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <regex>
#include <string>
#include <thread>

#include "measure/run.h"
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
}

}  // namespace
}  // namespace kit_test
