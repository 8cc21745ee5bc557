// The rules of a run, stated once: how long it lasts, what counts as a
// press, and its score. The run's loop (run.cpp) follows them; whoever
// records or draws a run (the kit's run line, History.csv, the runs page)
// reads them from here rather than restating them. Constants and inline
// functions only, so that reading them brings in no code of the game's.
#pragma once

// The run's length on the game's millisecond clock.
inline constexpr int kRunMs = 10000;

// A press is a rising edge of button 1 (Z and the first joypad button are
// one bit): held now, not held at the reading before.
constexpr bool IsPress(bool heldBefore, bool heldNow) { return heldNow && !heldBefore; }

// A run's score: its presses divided by ten, rounded down (presses per
// second over the ten seconds).
constexpr long ScoreOf(long presses) { return presses / 10; }
