// What the page shows of one run's press times, and of the runs' scores.
#pragma once

#include <vector>

#include "measure/run_rules.h"
#include "report/history_reader.h"

// The rhythm histogram: kIntervalBins bins of a round width (1, 2 or 5 ms
// times a power of ten) from a round start below the shortest interval, the
// narrowest that holds all but the slowest 1 %; those fall into the last,
// open bin.
constexpr int kIntervalBins = 30;

struct Rhythm {
    int intervals = 0;
    double meanMs = 0;
    double deviationMs = 0;  // population standard deviation
    int fastestSecond = 0;   // most presses in any 1,000 ms window
    int fastestSecondFrom = 0;
    int longestGapMs = 0;
    int binFromMs = 0;
    int binMs = 10;
    int bins[kIntervalBins] = {};
};

Rhythm RhythmOf(const std::vector<int>& pressMs);
// The game's best score after each run, oldest first, starting from the
// first kept run's best before (and the best of runs no longer kept).
std::vector<long> BestSoFar(const HistoryReading& reading);
