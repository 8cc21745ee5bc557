// Why a file was refused or could not be written: one line each, handed to
// whoever keeps the program's diagnostics (the kit's log). Without a sink the
// lines are dropped, so the readers and writers work the same without one.
#pragma once

using FileNoteSink = void (*)(const char* line);

void SetFileNoteSink(FileNoteSink sink);
void NoteFile(const char* format, ...) __attribute__((format(printf, 1, 2)));
