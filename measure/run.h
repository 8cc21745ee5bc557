// One ten-second measurement, from the start screen to the result.
#pragma once

#include <cstdint>

// Presses counted in the current run; reset when the run's clock starts.
extern int32_t PressCount;
// The score (run_rules.h) of the current or latest run.
extern int32_t Score;

// Runs one measurement to its end, or until the window has been closed, and
// returns with the result on the screen.
void RunMeasurement();
