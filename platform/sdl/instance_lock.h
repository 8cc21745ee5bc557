// The lock that keeps a second copy of the program from starting: an
// exclusive flock on a file named after the window title, which the kernel
// frees when the holder dies.
#pragma once

#include <cstddef>

enum class LockResult { Taken, HeldElsewhere, Failed };

// Takes the lock for `title`. On Failed, `why` says what went wrong.
LockResult TakeInstanceLock(const char* title, char* why, size_t whySize);
// Frees the lock, if held.
void FreeInstanceLock();

// The lock file's name for a title: safe characters kept, every other byte
// written as %XX, so that no title can reach outside the lock directory;
// long titles end in a hash of the whole. Exposed for tests.
void LockFileName(const char* title, char* name, size_t nameSize);
