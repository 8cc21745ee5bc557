// What the page says of the runs together: the headline, progress over time
// and the game's best after each run (one run's own figures are in
// report/run_figures.h). Rates are
// kept in tenths of a press per second; over ten seconds that is the number
// of presses itself. Only finished runs with presses make bests and means
// (CountsForBests).
#pragma once

#include <vector>

#include "report/history_reader.h"
#include "report/page/time_axis.h"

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
Progress ProgressOverTime(const HistoryReading& reading);
// Whether the best run is the last one (then it is drawn once).
bool LastIsBest(const HistoryReading& reading);
// The game's best score after each run, oldest first, starting from the
// first kept run's best before (and the best of runs no longer kept).
std::vector<long> BestSoFar(const HistoryReading& reading);
