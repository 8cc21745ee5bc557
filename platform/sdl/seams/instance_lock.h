// The lock that keeps a second copy of the program from starting: one copy
// per user and window title, whatever the environment; the system frees it
// when the holder dies.
//
// Implemented by linux/instance_lock.cpp (an abstract-namespace socket) and
// windows/instance_lock.cpp (a named mutex); the name's encoding is shared
// (instance_lock_name.cpp).
#pragma once

#include <cstddef>

enum class LockResult { Taken, HeldElsewhere, Failed };

// Takes the lock for `title`. On Failed (also when the lock's holder cannot
// be asked for seconds), `why` says what went wrong; on Taken
// it is empty, or says why the lock could not be made certain (the program
// still starts: no other user can keep it from starting).
LockResult TakeInstanceLock(const char* title, char* why, size_t whySize);
// Frees the lock, if held; calling it again does nothing.
void FreeInstanceLock();
// Called at every pump: answers the copies that were refused meanwhile, so
// that their visits never pile up at the lock (on Linux: every few pumps,
// accepts and closes their connections, never waiting).
void AnswerRefusedCopies();

// The title as part of the lock's name: safe characters kept, every other
// byte written as %XX, at most maxEncoded characters; a title cut short ends
// in a hash of the whole.
void EncodeLockTitle(const char* title, size_t maxEncoded, char* out, size_t outSize);
