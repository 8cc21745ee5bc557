// Following links to the game's files on POSIX systems.
//
// A link is followed only when it belongs to the player or to root, as the
// kernel's own rule for links in shared folders has it: a link anyone else
// planted could point a write of ours at any file of ours.
#pragma once

#include <string>

#include <sys/stat.h>

// The folder part of a path: "." for a bare name.
std::string DirectoryOf(const std::string& path);

// Follows the chain of links at *path to its end, leaving the end in *path
// and its lstat in *status. 1 when the end exists, 0 when the bare name
// itself is missing, -1 (with a note that starts with `refusal`, such as
// "HiScore.dat: not saved") when the chain may not be used.
int FollowPlayersLinks(std::string* path, struct stat* status, const char* refusal);
