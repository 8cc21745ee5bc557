// Opening "Log.txt" safely, the file handling of each system in a file of its
// own: the log is never written through a link, into a FIFO or a device, or
// into a file that is not the player's own.
//
// Implemented by linux/log_file.cpp and windows/log_file.cpp.
#pragma once

#include <cstdio>

// Deletes the old log and creates a new, empty one, which takes the name at
// once even while an older copy still writes the old one (those lines are not
// kept); nullptr when that cannot be done safely (then the program runs
// without a log).
std::FILE* OpenFreshLog(const char* name);
// Opens the log to append to it, creating it when missing; nullptr when the
// name is anything but a regular file of this user's with no other name.
std::FILE* OpenLogToAppend(const char* name);
