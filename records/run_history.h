// "History.csv": one line appended per finished run, never rewritten.
//
// A line holds the local date and time with its UTC offset, the presses, the
// score, the best score when the run began, the polling loop's passes,
// whether the window was closed during the ten seconds, and the time of each
// counted press in milliseconds from the run's start, separated by blanks:
//   2026-12-16T10:03:12+01:00,12,1,5,28713245,no,112 245 301 ...
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The file's first line, naming the columns (with its line end).
inline constexpr char kHistoryHeader[] = "when,presses,score,best_before,passes,cut_short,press_ms\n";

// Most press times a line holds; a run with more presses keeps the first ones.
constexpr std::size_t kMaxPressTimes = 20000;

struct FinishedRun {
    long presses = 0;
    long passes = 0;
    bool cutShort = false;
    const int* pressMs = nullptr;
    std::size_t pressTimes = 0;
};

// A run begins: the best score now is the next line's "best before".
void NoteRunBegins();
// Appends the run's line to "History.csv" (with the header first when the
// file is new or empty). A file that may not be written is left alone, with
// a note saying why.
void AppendRunHistory(const FinishedRun& run);

// The line for a run, with its line end.
std::string FormatHistoryLine(const char* when, const FinishedRun& run, int32_t bestBefore);
