// The hi-score file's bytes on disk; the rules for the best score are in
// hiscore.cpp, the file handling of each system in a file of its own.
#pragma once

#include <cstddef>

// Reads up to four bytes of "HiScore.dat" into bytes. The number of bytes
// read (0 to 4), or -1 when there is no readable regular file to read.
int ReadHiScoreFile(unsigned char bytes[4]);
// Replaces "HiScore.dat" with the four bytes so that at every moment it holds
// either its old bytes or the new ones. 0 on success; -1 keeps the old file
// and leaves nothing behind.
int ReplaceHiScoreFile(const unsigned char bytes[4]);
