// What the page shows of one run's press times, and of the runs' scores.
#pragma once

#include <vector>

#include "report/history_reader.h"

constexpr int kRunMs = 10000;
// The rhythm histogram: intervals in 10 ms bins up to 300 ms; longer ones
// fall into the last bin.
constexpr int kIntervalBinMs = 10;
constexpr int kIntervalBins = 30;

struct Rhythm {
    int intervals = 0;
    double meanMs = 0;
    double deviationMs = 0;  // population standard deviation
    int fastestSecond = 0;   // most presses in any 1,000 ms window
    int fastestSecondFrom = 0;
    int longestGapMs = 0;
    int bins[kIntervalBins] = {};
};

Rhythm RhythmOf(const std::vector<int>& pressMs);
// The game's best score after each run, oldest first, starting from the
// first kept run's best before (and the best of runs no longer kept).
std::vector<long> BestSoFar(const HistoryReading& reading);
