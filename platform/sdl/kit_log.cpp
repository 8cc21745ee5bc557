// "Log.txt": the kit's diagnostics, one line per note.
#include "platform/sdl/kit_log.h"

#include <cstdarg>
#include <cstdio>

#include "platform/sdl/seams/log_file.h"
#include "records/file_notes.h"

namespace {

constexpr const char* kLogName = "Log.txt";
FILE* logFile = nullptr;

void AddFileNote(const char* line) { KitLog("%s", line); }

}  // namespace

void StartKitLog() {
    EndKitLog();
    // A log that cannot be written is no reason to stop the program. Every
    // line goes to the end, even when a refused second copy appends its own.
    logFile = OpenFreshLog(kLogName);
    // Why a file of the program was refused or not written goes here too.
    SetFileNoteSink(AddFileNote);
}

void AppendKitLogOnce(const char* line) {
    FILE* file = OpenLogToAppend(kLogName);
    if (file == nullptr) return;
    fprintf(file, "%s\n", line);
    fclose(file);
}

void EndKitLog() {
    SetFileNoteSink(nullptr);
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
