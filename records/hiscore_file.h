// The hi-score file's bytes on disk; the rules for the best score are in
// hiscore.cpp, the file handling of each system in a file of its own.
//
// Implemented by linux/hiscore_file.cpp and windows/hiscore_file.cpp.
#pragma once

#include <cstddef>

// Reads up to four bytes of "HiScore.dat" into bytes. The number of bytes
// read (0 to 4), or -1 when there is no readable regular file to read.
int ReadHiScoreFile(unsigned char bytes[4]);

// Decides from what "HiScore.dat" holds at the moment of saving (bytes and
// count as ReadHiScoreFile gives them, count -1 for no readable file) whether
// the new bytes replace it.
using HiScoreReplaceRule = bool (*)(const unsigned char current[4], int count);
// The save shared by copies of the game that use one file: under an advisory
// lock that every copy takes on the file (waiting while another copy saves),
// reads the file's bytes and, when `rule` says so, replaces them with `bytes`
// so that at every moment the file holds either its old bytes or the new
// ones, and nothing is left behind. 1 replaced, 0 kept because the rule said
// no, -1 failed (the old file kept, with a note saying why).
int ReplaceHiScoreFileUnderLock(const unsigned char bytes[4], HiScoreReplaceRule rule);
