// What the page says beyond one run's rhythm: the headline, the rate over a
// run, the first seconds against the last, and progress by day. Rates are
// kept in tenths of a press per second; over ten seconds that is the number
// of presses itself.
#pragma once

#include <vector>

#include "report/history_reader.h"

// A point every 100 ms, each the presses of the second before it.
constexpr int kCurveStepMs = 100;
constexpr int kCurveWindowMs = 1000;
constexpr int kFatigueMs = 3000;
// The moving average and the headline's mean: the last ten finished runs.
constexpr int kRecentRuns = 10;
// Progress never draws more columns than this; days are merged to fit.
constexpr int kMaxProgressColumns = 120;

struct Headline {
    bool any = false;
    RunSummary best;             // most presses (the reader's best run)
    long savedBestScore = 0;     // the game's best score after the last run
    long todayBestPresses = -1;  // -1: no finished run today
    int runsToday = 0;
    int recentRuns = 0;  // finished runs in the mean (at most 10)
    double recentMeanPresses = 0;
    long long runsInAll = 0;
    bool lastIsNewBest = false;  // the last run raised the game's best score
};

struct Fatigue {
    int firstPresses = 0;  // in [0, 3 s)
    int lastPresses = 0;   // in [7 s, 10 s], presses stamped later counted there
    bool hasPercent = false;
    long percent = 0;  // (last - first) / first, rounded
};

struct ProgressColumn {
    long long firstDay = 0;
    int finished = 0;
    int cutShort = 0;
    long bestPresses = 0;    // of finished runs
    double meanPresses = 0;  // of finished runs
    bool hasMoving = false;
    double movingPresses = 0;  // mean of the last ten finished runs up to here
    long bestScoreSoFar = 0;   // the game's best score after this column's runs
};

struct Progress {
    long long firstDay = 0;
    long long lastDay = 0;
    int daysPerColumn = 1;
    std::vector<ProgressColumn> columns;  // one per span of days, empty ones too
};

Headline HeadlineOf(const HistoryReading& reading, long long today);
// Points at 1.0 s, 1.1 s, ... 10.0 s.
std::vector<int> RateCurve(const std::vector<int>& pressMs);
Fatigue FatigueOf(const std::vector<int>& pressMs);
Progress ProgressByDay(const HistoryReading& reading);
// Whether the best run is the last one (then it is drawn once).
bool LastIsBest(const HistoryReading& reading);
