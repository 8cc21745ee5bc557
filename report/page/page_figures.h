// What the page says beyond one run's rhythm: the headline, the rate over a
// run, the first seconds against the last, and progress over time. Rates are
// kept in tenths of a press per second; over ten seconds that is the number
// of presses itself. Only finished runs with presses make bests and means
// (CountsForBests).
#pragma once

#include <vector>

#include "report/history_reader.h"
#include "report/page/time_axis.h"

// The rate curve: a point every 100 ms from the first press to the last.
constexpr int kCurveStepMs = 100;
constexpr int kCurveWindowMs = 1000;
constexpr int kFatigueMs = 3000;
// The moving average and the recent form: the last ten finished runs.
constexpr int kRecentRuns = 10;
// The moving average is not drawn across a longer pause than this.
constexpr int kMovingGapDays = 28;

// A mean of finished runs' presses (tenths of a press per second).
struct Form {
    int runs = 0;
    double presses = 0;
};

struct Headline {
    bool any = false;
    bool hasBest = false;
    RunSummary best;          // most presses of a finished run
    long savedBestScore = 0;  // the game's best score after the last run
    long long runsInAll = 0;
    int runsToday = 0;
    bool lastIsNewBest = false;  // the last run is the best finished run so far
    Form recent;                 // the last kRecentRuns finished runs
    Form before;                 // the kRecentRuns before those
    Form thisWeek;               // Monday to today
    Form lastWeek;               // the seven days before
    int streakDays = 0;          // days in a row with a run, up to today or yesterday
    long long lastDay = 0;       // the day of the latest run
};

struct Fatigue {
    int firstPresses = 0;  // in [0, 3 s)
    int lastPresses = 0;   // in [7 s, 10 s], presses stamped later counted there
    bool hasPercent = false;
    long percent = 0;  // (last - first) / first, rounded
};

struct CurvePoint {
    int atMs = 0;
    double rate = 0;  // presses per second
};

struct ProgressColumn {
    long long firstDay = 0;
    long long lastDay = 0;
    int finished = 0;  // runs in the figures: finished, with presses
    int noPresses = 0;
    int cutShort = 0;
    long bestPresses = 0;
    double meanPresses = 0;
    bool hasMoving = false;
    bool movingBreaks = false;  // a long pause before this column's first run
    double movingPresses = 0;   // mean of the last ten finished runs up to here
    int fastestSecond = 0;      // the most presses within one second
    int spreadRuns = 0;         // runs with an interval spread
    double spreadPermille = 0;  // their mean spread, per mille of the mean interval
};

struct Progress {
    long long firstDay = 0;
    long long lastDay = 0;
    ColumnSpan span = ColumnSpan::kDay;
    std::vector<ProgressColumn> columns;  // one per span, empty ones too
};

Headline HeadlineOf(const HistoryReading& reading, long long today);
// Presses per second from the first press to the last: the presses counted
// with each interval shared out evenly over its length, over the second
// before each point (less at the start), so that an even run is flat.
std::vector<CurvePoint> RateCurve(const std::vector<int>& pressMs);
Fatigue FatigueOf(const std::vector<int>& pressMs);
Progress ProgressOverTime(const HistoryReading& reading);
// Whether the best run is the last one (then it is drawn once).
bool LastIsBest(const HistoryReading& reading);
// Presses per second over the time a run cut short was played (to its last
// press), or 0 when that is too short to tell.
double PlayedRate(const RunSummary& run);
