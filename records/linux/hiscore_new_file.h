// The new bytes of a hi-score save, in a file of their own beside the old
// one, under a temporary name (see temporary_name.h), ready to be renamed
// over it. POSIX systems only.
#pragma once

#include <string>

#include <sys/stat.h>

// Where the new bytes are: the temporary name they have, or why they could
// not be written (failed names what went wrong, error the errno).
struct NewFile {
    std::string name;
    const char* failed = nullptr;
    int error = 0;
};

// Writes the four bytes to a new file in the folder dirFd, synced to disk.
// It takes the owner, group and mode of `old` (nullptr: no old file) where it
// can. On failure nothing is left under the name.
NewFile WriteNewFile(int dirFd, const struct stat* old, const unsigned char bytes[4]);
