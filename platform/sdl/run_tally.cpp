// The run line in "Log.txt" and in "History.csv", from what GetPadState
// gave the run.
#include "platform/sdl/run_tally.h"
#include "platform/sdl/kit_log.h"

RunTally runTally;
int runPressMs[kMaxPressTimes];

namespace {

// The loop's ten seconds; a run that ended sooner had its window closed.
constexpr uint64_t kRunLengthMs = 10000;

}  // namespace

void BeginRunTally(const PassReading& latest) {
    runTally = RunTally{};
    runTally.running = true;
    runTally.startSerial = latest.serial + 1;
    NoteRunBegins();
}

void EndRunTally(const PassReading& latest) {
    if (runTally.running && runTally.passes > 0) {
        KitLog("run: %ld presses, score %ld, %ld passes", runTally.presses, runTally.presses / 10,
               runTally.passes);
        FinishedRun run;
        run.presses = runTally.presses;
        run.passes = runTally.passes;
        run.cutShort = latest.millis - runTally.startMillis < kRunLengthMs;
        run.pressMs = runPressMs;
        run.pressTimes = static_cast<unsigned long>(runTally.presses) < kMaxPressTimes
                             ? static_cast<std::size_t>(runTally.presses)
                             : kMaxPressTimes;
        AppendRunHistory(run);
    }
    runTally = RunTally{};
}
