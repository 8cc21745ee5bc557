// The abstract socket name of the single-instance lock on Linux.
#pragma once

#include <cstddef>

// The name of the lock for a user, a title and an attempt (0 first; a name
// that another user holds makes the next attempt use the next name): safe
// characters kept, every other byte written as %XX; a long title ends in a
// hash of the whole. Exposed for tests.
void InstanceLockName(const char* title, unsigned uid, int attempt, char* name, size_t nameSize);
