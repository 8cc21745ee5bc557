// The names of the game's own temporary files beside the file they stand in
// for: a hi-score save's new bytes, and on Windows an old log moved aside.
//
// A save writes the new bytes to a temporary file in the same folder and
// renames it over the old file. Its name is one nobody picks for a file of
// their own: hidden, with a fixed mark around a random part,
//   ".HiScore.dat." + 8 letters or digits + ".tmp"
// and a sweep removes only names of exactly that shape, so the player's own
// "HiScore.dat.backup" or "HiScore.dat.before" are never touched.
#pragma once

#include <string>

// The length of the random part.
constexpr int kTemporaryRandomLength = 8;

// A name of that shape for `fileName` (a bare name, such as "HiScore.dat"),
// its random part taken from `random` (each byte picks one letter or digit).
std::string TemporaryNameFor(const std::string& fileName, const unsigned char (&random)[kTemporaryRandomLength]);

// True only when `name` (a bare name) has exactly that shape for `fileName`.
bool IsTemporaryNameFor(const std::string& fileName, const std::string& name);
