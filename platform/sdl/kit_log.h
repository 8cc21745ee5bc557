// The kit's diagnostics log, "Log.txt" in the working directory: deleted and
// written anew at each start; the kit's own lines only.
#pragma once

void StartKitLog();
void KitLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
