#include "report/run_figures.h"

#include <algorithm>
#include <cmath>

namespace {

// The bins' start and width for intervals from shortest to slowest (the
// slowest that is not among the slowest 1 %).
void FitBins(Rhythm* rhythm, int shortest, int slowest) {
    // In long long: a press time may have nine digits, and 29 bins of 500 ms
    // times a power of ten pass an int's range.
    for (long long power = 1;; power *= 10) {
        for (long long factor : {1, 2, 5}) {
            long long width = factor * power;
            long long from = shortest / width * width;
            if (slowest < from + (kIntervalBins - 1) * width) {
                rhythm->binMs = static_cast<int>(width);
                rhythm->binFromMs = static_cast<int>(from);
                return;
            }
        }
    }
}

}  // namespace

Rhythm RhythmOf(const std::vector<int>& pressMs) {
    Rhythm rhythm;
    double sum = 0;
    std::vector<int> gaps;
    gaps.reserve(pressMs.size());
    for (std::size_t i = 1; i < pressMs.size(); ++i) {
        int gap = pressMs[i] - pressMs[i - 1];
        sum += gap;
        rhythm.longestGapMs = std::max(rhythm.longestGapMs, gap);
        gaps.push_back(gap);
        ++rhythm.intervals;
    }
    if (!gaps.empty()) {
        std::vector<int> sorted = gaps;
        std::size_t kept = (sorted.size() * 99 + 99) / 100;  // all but the slowest 1 %
        std::nth_element(sorted.begin(), sorted.begin() + static_cast<long>(kept - 1), sorted.end());
        int slowest = sorted[kept - 1];
        int shortest = *std::min_element(sorted.begin(), sorted.begin() + static_cast<long>(kept));
        FitBins(&rhythm, shortest, slowest);
        for (int gap : gaps) {
            ++rhythm.bins[std::min((gap - rhythm.binFromMs) / rhythm.binMs, kIntervalBins - 1)];
        }
    }
    if (rhythm.intervals > 0) {
        rhythm.meanMs = sum / rhythm.intervals;
        double squares = 0;
        for (std::size_t i = 1; i < pressMs.size(); ++i) {
            double off = (pressMs[i] - pressMs[i - 1]) - rhythm.meanMs;
            squares += off * off;
        }
        rhythm.deviationMs = std::sqrt(squares / rhythm.intervals);
    }
    // Presses within [t, t + 1000) for each press time t: a window holding the
    // most presses can always be moved to start at a press.
    std::size_t end = 0;
    for (std::size_t begin = 0; begin < pressMs.size(); ++begin) {
        while (end < pressMs.size() && pressMs[end] - pressMs[begin] < 1000) ++end;
        int inside = static_cast<int>(end - begin);
        if (inside > rhythm.fastestSecond) {
            rhythm.fastestSecond = inside;
            rhythm.fastestSecondFrom = pressMs[begin];
        }
    }
    return rhythm;
}

std::vector<long> BestSoFar(const HistoryReading& reading) {
    std::vector<long> best;
    if (reading.runs.empty()) return best;
    best.reserve(reading.runs.size());
    // The first kept run's best before already holds every earlier run's.
    long value = reading.runs.front().bestBefore;
    if (reading.anyDropped) value = std::max(value, reading.bestScoreDropped);
    for (const RunSummary& run : reading.runs) {
        value = std::max(value, run.score);
        best.push_back(value);
    }
    return best;
}
