// One line in "Log.txt" per run: its presses, score and polling passes; and
// one line in "History.csv" with the time of each press as well.
//
// A run is what the program does between the wait that a press ends and the
// next wait (or the end of the kit): its loop reads GetPadState once a pass
// and counts presses by the game's rules (measure/run_rules.h). The kit
// watches the same reads and counts by the same rules, so the lines hold the
// run's own count and passes while the loop stays as the game writes it. The run
// starts at the first GetMillisecondCount after the wait, as the loop's own
// clock does; a press's time is the clock reading of the pass that saw it.
#pragma once

#include <cstdint>

#include "measure/run_rules.h"
#include "platform/kit.h"
#include "platform/sdl/input/pass_clock.h"
#include "records/run_history.h"

struct RunTally {
    bool running = false;
    bool held = false;
    long presses = 0;
    long passes = 0;
    uint32_t startSerial = 0;  // the pass reading that starts the run
    uint64_t startMillis = 0;
};

extern RunTally runTally;
// Milliseconds from the run's start of each counted press, up to
// kMaxPressTimes of them; filled outside the loop's allocations.
extern int runPressMs[kMaxPressTimes];

// A wait ended with a press: a run may follow, from the clock reading after
// `latest`.
void BeginRunTally(const PassReading& latest);
// A wait begins or the kit ends, `latest` the last clock reading: a run that
// made passes is logged as "run: N presses, score N/10, P passes" and
// appended to "History.csv".
void EndRunTally(const PassReading& latest);

// One GetMillisecondCount reading: the first one of a run is its start.
inline void TallyClockRead() {
    if (passReading.serial == runTally.startSerial) runTally.startMillis = passReading.millis;
}

// One GetPadState result.
inline void TallyPadRead(int bits) {
    if (!runTally.running) return;
    bool held = (bits & kPadButton1) != 0;
    if (IsPress(runTally.held, held)) {
        if (static_cast<unsigned long>(runTally.presses) < kMaxPressTimes) {
            runPressMs[runTally.presses] = static_cast<int>(passReading.millis - runTally.startMillis);
        }
        ++runTally.presses;
    }
    runTally.held = held;
    ++runTally.passes;
}
