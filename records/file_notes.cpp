/*
 * Formats each note on the stack and hands it to one shared sink.
 */
#include "records/file_notes.h"

#include <cstdarg>
#include <cstdio>

namespace {

FileNoteSink noteSink = nullptr;

}  // namespace

void SetFileNoteSink(FileNoteSink sink) { noteSink = sink; }

void NoteFile(const char* format, ...) {
    if (noteSink == nullptr) {
        return;
    }
    char line[512];
    va_list args;
    va_start(args, format);
    // Cuts a longer note to 511 characters; line dies on return, so a sink must copy what it
    // keeps.
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    noteSink(line);
}
