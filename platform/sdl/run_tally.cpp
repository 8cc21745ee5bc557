// The run line in "Log.txt", from what GetPadState gave the run.
#include "platform/sdl/run_tally.h"
#include "platform/sdl/kit_log.h"

RunTally runTally;

void BeginRunTally() {
    runTally = RunTally{};
    runTally.running = true;
}

void EndRunTally() {
    if (runTally.running && runTally.passes > 0) {
        KitLog("run: %ld presses, score %ld, %ld passes", runTally.presses, runTally.presses / 10,
               runTally.passes);
    }
    runTally = RunTally{};
}
