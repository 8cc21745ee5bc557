// Appending to "History.csv", per system: linux/history_file.cpp and
// windows/history_file.cpp.
#pragma once

#include <string>

// What ends a line that a full disk or a file-size limit cut short. A cut
// line gets it as soon as there is room: right after the cut when the disk
// takes it, otherwise in front of the next run's line (the file's last byte
// tells). It leaves the line with a last field "cut", or with more fields
// than a run has, so a cut line never reads as a run: "12 9000" cut to
// "12 900" included.
inline constexpr char kCutLineEnd[] = ",cut\n";

// Appends line in one write, after header when the file is new or empty, and
// after kCutLineEnd when the file's last line has no line end. Only a
// regular file of the player's is written, never through a link that belongs
// to someone else; 0, or -1 with a note saying why.
int AppendHistoryFile(const char* header, const std::string& line);
