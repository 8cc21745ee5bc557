// "Log.txt": the kit's diagnostics, one line per note.
#include "platform/sdl/kit_log.h"

#include <cstdarg>
#include <cstdio>

namespace {

constexpr const char* kLogName = "Log.txt";
FILE* logFile = nullptr;

}  // namespace

void StartKitLog() {
    EndKitLog();
    remove(kLogName);
    // A log that cannot be written is no reason to stop the program. Every
    // line goes to the end, even when a refused second copy appends its own.
    logFile = fopen(kLogName, "a");
}

void AppendKitLogOnce(const char* line) {
    FILE* file = fopen(kLogName, "a");
    if (file == nullptr) return;
    fprintf(file, "%s\n", line);
    fclose(file);
}

void EndKitLog() {
    if (logFile != nullptr) fclose(logFile);
    logFile = nullptr;
}

void KitLog(const char* format, ...) {
    if (logFile == nullptr) return;
    va_list args;
    va_start(args, format);
    vfprintf(logFile, format, args);
    va_end(args);
    fputc('\n', logFile);
    fflush(logFile);
}
