// The lock that keeps apart the saves of copies of the game that share one
// "HiScore.dat", on Linux: an open-file-description write lock on
// ".HiScore.dat.lock" beside the file, which nobody may read.
//
// Only a descriptor open for writing can take a write lock, and only one
// open for reading can take the read lock that would also stall a save. A
// lock file with write bits alone, and only those of the hi-score file, can
// be opened by nobody but those who may write the hi-score file: a lock on
// the folder (or on "HiScore.dat" itself) could be taken by anyone who may
// read it. A separate file, too, because a save renames a new file over the
// old one, so a lock on the old file would no longer stand for the name.
#pragma once

#include <string>

#include <sys/stat.h>

// The lock file's name, in the folder of the hi-score file.
inline constexpr char kSaveLockName[] = ".HiScore.dat.lock";

// Takes the save lock of the folder dirFd, waiting up to waitMillis for a
// save of another copy. `reference` says who may write the hi-score file:
// its own status, or the folder's when there is no file yet. mayCreate:
// whether a missing lock file is made. The lock file's descriptor (closing
// it frees the lock), or -1 with *failure saying why not.
int TakeSaveLock(int dirFd, const struct stat& reference, bool mayCreate, int waitMillis,
                 std::string* failure);
