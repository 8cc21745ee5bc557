// Putting a copy of the player's own in the place of a hi-score file that
// the save cannot lock: another user's file that the player may replace but
// not write (root played once in the player's folder), or one that a reader
// holds a read lock on. POSIX systems with renameat2 (Linux) only.
#pragma once

#include <string>

#include <sys/stat.h>

// The largest file that is copied; a larger one is refused (a hi-score
// file is four bytes).
inline constexpr long kLargestCopy = 4096;

// Copies the file `old` at `name` in the folder dirFd to a new file of the
// player's, locked for writing, and exchanges the two names in one step.
// Then waits, until deadlineMillis (CLOCK_MONOTONIC), for any save that
// was under way on the file it took the place of.
// 1: the copy is in place, its locked descriptor (open for reading and
//    writing) in *copyFd; the file it replaced is gone from the folder.
// 0: the file changed meanwhile: nothing stands changed, try again.
// -1: *failure says why; nothing stands changed.
int TakeTheFilesPlace(int dirFd, const char* name, const struct stat& old, long long deadlineMillis,
                      int* copyFd, std::string* failure);

// Milliseconds of CLOCK_MONOTONIC, for the deadlines of the save lock.
long long LockClockMillis();
