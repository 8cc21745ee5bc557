// Appending to "History.csv", per system: history_file_posix.cpp and
// history_file_win.cpp.
#pragma once

#include <string>

// Appends line in one write, after header when the file is new or empty.
// Only a regular file of the player's is written, never through a link that
// belongs to someone else; 0, or -1 with a note saying why.
int AppendHistoryFile(const char* header, const std::string& line);
