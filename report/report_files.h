// The report's files and the browser, per system: linux/report_files.cpp
// and windows/report_files.cpp. Each failure prints why on standard error.
#pragma once

#include <string>

#include "report/history_reader.h"

// Reads the history file into reading in chunks. 1 when read, 0 when there is
// no such file, -1 when it cannot be read (not a regular file, an error).
int ReadHistoryFile(const std::string& path, HistoryReading* reading);
// Puts page at path in one step: a new file beside it, renamed over it, so
// that a link at path is replaced rather than followed. 0 or -1.
int WritePageFile(const std::string& path, const std::string& page);
// Shows the page in the desktop's browser. 0 or -1.
int OpenInBrowser(const std::string& path);
