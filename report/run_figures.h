// What the page shows of one run: its rhythm, its rate over the run, its
// first seconds against its last, the rate of a run cut short.
#pragma once

#include <vector>

#include "measure/run_rules.h"
#include "report/history_reader.h"

// The rhythm histogram: kIntervalBins bins of a round width (1, 2 or 5 ms
// times a power of ten) from a round start below the shortest interval, the
// narrowest that holds all but the slowest 1 %; those fall into the last,
// open bin.
constexpr int kIntervalBins = 30;
// The rate curve: a point every 100 ms from the first press to the last.
constexpr int kCurveStepMs = 100;
constexpr int kCurveWindowMs = 1000;
constexpr int kFatigueMs = 3000;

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

// Presses per second from the first press to the last: the presses counted
// with each interval shared out evenly over its length, over the second
// before each point (less at the start), so that an even run is flat.
std::vector<CurvePoint> RateCurve(const std::vector<int>& pressMs);
Fatigue FatigueOf(const std::vector<int>& pressMs);
// Presses per second over the time a run cut short was played (to its last
// press), or 0 when that is too short to tell.
double PlayedRate(const RunSummary& run);
