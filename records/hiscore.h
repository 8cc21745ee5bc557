// The best score and its file "HiScore.dat".
#pragma once

#include <cstdint>

// Best result in presses per second; only ever rises while the program runs.
extern int32_t HiScore;

// Sets HiScore from "HiScore.dat", or to 5 when the file cannot be opened.
void LoadHiScore();
// When score beats HiScore: keeps it in HiScore, replaces the file (a failed
// write is silent) and returns true. Otherwise changes nothing, returns false.
bool SaveHiScore(int32_t score);
