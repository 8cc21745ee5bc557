// The kit's diagnostics log, "Log.txt" in the working directory: deleted and
// written anew at each start; the kit's own lines only.
#pragma once

void StartKitLog();
void KitLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Closes the log; called by EndKit. Later notes are dropped.
void EndKitLog();
// Appends one line to "Log.txt" without starting it anew: for a copy that
// may not start, so that the running copy's log is kept.
void AppendKitLogOnce(const char* line);
