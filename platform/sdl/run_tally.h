// One line in "Log.txt" per run: its presses, score and polling passes.
//
// A run is what the program does between the wait that a press ends and the
// next wait (or the end of the kit): its loop reads GetPadState once a pass
// and counts the rising edges of button 1. The kit counts the same edges and
// the same reads, so the line holds the run's own count and passes.
#pragma once

#include "platform/kit.h"

struct RunTally {
    bool running = false;
    bool held = false;
    long presses = 0;
    long passes = 0;
};

extern RunTally runTally;

// A wait ended with a press: a run may follow.
void BeginRunTally();
// A wait begins or the kit ends: a run that made passes is logged as
// "run: N presses, score N/10, P passes".
void EndRunTally();

// One GetPadState result.
inline void TallyPadRead(int bits) {
    if (!runTally.running) return;
    bool held = (bits & kPadButton1) != 0;
    runTally.presses += held && !runTally.held;
    runTally.held = held;
    ++runTally.passes;
}
