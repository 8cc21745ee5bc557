// The new bytes of a hi-score save, in a file of their own beside the old
// one, under a temporary name (see temporary_name.h), ready to be renamed
// over it. POSIX systems only.
#pragma once

#include <cstddef>
#include <string>

#include <sys/stat.h>

// Where the new bytes are: the temporary name they have and the file's
// descriptor, which holds a write lock on it from before it had its name
// (the sweep leaves a locked file alone; closing the descriptor frees it),
// or why they could not be written (failed names what went wrong, error
// the errno).
struct NewFile {
    std::string name;
    int fd = -1;
    const char* failed = nullptr;
    int error = 0;
};

// Writes `count` bytes to a new file in the folder dirFd, synced to disk.
// It takes the owner, group and mode of `old` (nullptr: no old file) where it
// can. On failure nothing is left under the name and no descriptor is open.
NewFile WriteNewFile(int dirFd, const struct stat* old, const unsigned char* bytes, std::size_t count);
