// Appending to "History.csv", per system: linux/history_file.cpp and
// windows/history_file.cpp.
#pragma once

#include <string>

// Appends line in one write, after header when the file is new or empty.
// Only a regular file of the player's is written, never through a link that
// belongs to someone else; 0, or -1 with a note saying why.
int AppendHistoryFile(const char* header, const std::string& line);
