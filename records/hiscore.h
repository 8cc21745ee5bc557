// The best score and its file "HiScore.dat".
#pragma once

#include <cstdint>

// Best result in presses per second; only ever rises while the program runs.
extern int32_t HiScore;

// Sets HiScore from "HiScore.dat", or to 5 when it is no readable regular file.
void LoadHiScore();
// When score beats HiScore: keeps it in HiScore, replaces the file (a file
// that cannot be replaced keeps its bytes, with a note saying why; a file in
// which another copy of the game has meanwhile saved a best at least as high
// keeps it) and returns true. Otherwise changes nothing, returns false.
bool SaveHiScore(int32_t score);
