// One ten-second measurement, from the start screen to the result.
#pragma once

#include <cstdint>

#include "records/settings.h"

// Presses counted in the current run; reset when the run's clock starts.
extern int32_t PressCount;
// PressCount / 10 of the current or latest run.
extern int32_t Score;

// Runs one measurement to its end, or until the window has been closed, and
// returns with the result on the screen.
void RunMeasurement();
// Clears a box 20 pixels wide per character of the value's decimal text,
// from (x, y) to bottom, and draws the value there.
void DrawNumberField(int value, int x, int y, int bottom);
// Hands the font choices of settings to the kit's default font.
void ApplyFontSettings(const struct Settings& settings);
