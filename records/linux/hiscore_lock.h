// The lock that keeps apart the saves of copies of the game that share one
// "HiScore.dat", on Linux: a write lock (open-file-description, F_OFD_SETLK)
// on the hi-score file itself, as storage engines lock their database file.
//
// A save renames a new file over the old one, so after each lock the name is
// looked up again: a lock stands for the save only while the name still
// leads to the locked file. Whoever may save the file can take its lock:
// its owner, a member of its group where it is group-writable, root.
//
// Someone who may only read the file can hold a read lock on it, and a
// player cannot open for writing a file that another user left in their
// folder (root, who played once). No save of the game ever holds a read
// lock, so in both cases the save puts a copy of its own in the file's
// place (the same bytes, swapped in with one atomic exchange) and locks
// that; the file it took the place of is then waited for, so that a save
// that was already under way ends first.
#pragma once

#include <string>

#include <sys/stat.h>

// The hi-score file under the save lock: the descriptor that holds the lock
// (closing it frees the lock), open for reading too when the file can be
// read, and the file's status.
struct LockedFile {
    int fd = -1;
    bool readable = false;
    struct stat status {};
};

// Takes the save lock on the file `name` in the folder dirFd, waiting up to
// waitMillis for the save of another copy. 1 with *locked filled; 0 when
// there is no file at the name; -1 with *failure saying why not (nothing
// changed on disk).
int LockHiScoreFile(int dirFd, const char* name, int waitMillis, LockedFile* locked, std::string* failure);
