// Opening the settings file, the file handling of each system in a file of
// its own.
//
// Implemented by linux/settings_file.cpp and windows/settings_file.cpp.
#pragma once

#include <cstdio>

// name opened for reading as binary data without waiting on it (a FIFO or a
// device never blocks the program), and only when it is a regular file;
// otherwise nullptr, with a note saying why.
std::FILE* OpenSettingsFile(const char* name);
