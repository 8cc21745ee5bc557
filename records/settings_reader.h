// Reading the settings file from an open stream; LoadSettings, the tests and
// the fuzzer all go through this one reader.
#pragma once

#include <cstdio>

#include "records/settings.h"

// Reads setting lines from file (opened as binary; the text rules are applied
// here) into into: 0 once seven setting lines were read, -1 on any failure.
// Fields set before a failure keep their new values. Does not close file.
int ReadSettings(std::FILE* file, struct Settings& into);
