// Reading "History.csv" (the game's format: records/run_history.h) in
// bounded memory, whatever bytes it holds.
//
// The bytes come in chunks of any size; complete lines are read as they
// arrive. A line that does not parse, or that no game could have written
// (more presses than it can count in a run, a date that does not exist, a
// run stamped after the file last changed), is skipped and counted. Only the
// last kKeptRuns runs are kept, without their press times but with their
// rhythm's figures; the press times are kept for the last run and for the
// best run (most presses of a finished run, the earliest of equals).
#pragma once

#include <cstddef>
#include <climits>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

constexpr std::size_t kKeptRuns = 100000;
// Longer lines are not read (20,000 press times of up to 10 characters fit).
constexpr std::size_t kMaxLineBytes = 256 * 1024;

struct RunSummary {
    char when[26] = {};  // "2026-12-16T10:03:12+01:00"
    long presses = 0;
    long score = 0;
    long bestBefore = 0;
    long long passes = 0;
    bool cutShort = false;
    // Read from the press times: the last press, the most presses within one
    // second, and the spread of the intervals as a per mille of their mean
    // (-1 with fewer than two intervals).
    int lastPressMs = 0;
    int fastestSecond = 0;
    int spreadPermille = -1;
};

// A finished run with at least one press: only these make bests and means
// (a run of no presses is one where nobody mashed).
inline bool CountsForBests(const RunSummary& run) { return !run.cutShort && run.presses > 0; }

struct RunDetail {
    RunSummary summary;
    std::vector<int> pressMs;
};

struct HistoryReading {
    std::deque<RunSummary> runs;  // oldest first
    long long runsRead = 0;       // every good line, kept or not
    long long unreadable = 0;
    long bestScoreDropped = 0;  // the best score among runs no longer kept
    bool anyDropped = false;
    bool hasBest = false;  // a finished run with presses was read
    // Runs stamped later than this (seconds since 1970 in UTC) are not read:
    // the file's last change plus a day, set before reading.
    long long latestUtcSecond = LLONG_MAX;
    RunDetail last;
    RunDetail best;
    // The line being read, and whether it already ran past kMaxLineBytes.
    std::string partial;
    bool partialTooLong = false;
};

// One line without its end (a CR before the end is allowed). False when it
// does not parse or no game could have written it.
bool ParseHistoryLine(std::string_view line, RunDetail* run);
// The stamp's moment in seconds since 1970, UTC.
long long UtcSecondOf(const char* when);

void ReadHistoryChunk(HistoryReading* reading, const char* bytes, std::size_t count);
// The file has ended: a last line without its line end counts as unreadable
// (the game ends every line; see kCutLineEnd in records/history_file.h).
void FinishHistoryReading(HistoryReading* reading);
