// The run line in "Log.txt" and in "History.csv", from what GetPadState
// gave the run.
#include "platform/sdl/run_tally.h"
#include "platform/sdl/kit_log.h"

#include "measure/run_rules.h"

RunTally runTally;
int runPressMs[kMaxPressTimes];

void BeginRunTally(const PassReading& latest) {
    runTally = RunTally{};
    runTally.running = true;
    runTally.startSerial = latest.serial + 1;
    NoteRunBegins();
}

void EndRunTally(const PassReading& latest) {
    if (runTally.running && runTally.passes > 0) {
        KitLog("run: %ld presses, score %ld, %ld passes", runTally.presses, ScoreOf(runTally.presses),
               runTally.passes);
        FinishedRun run;
        run.presses = runTally.presses;
        run.passes = runTally.passes;
        // A run that ended before its length had its window closed.
        run.cutShort = latest.millis - runTally.startMillis < static_cast<uint64_t>(kRunMs);
        run.pressMs = runPressMs;
        run.pressTimes = static_cast<unsigned long>(runTally.presses) < kMaxPressTimes
                             ? static_cast<std::size_t>(runTally.presses)
                             : kMaxPressTimes;
        AppendRunHistory(run);
    }
    runTally = RunTally{};
}
