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

int ClampedMs(int ms) { return std::min(ms, kRunMs - 1); }

// Presses counted up to ms, each interval shared out evenly over its length:
// 0 at the first press, 1 at the second, and so on, straight in between.
double CountAt(const std::vector<int>& pressMs, double ms) {
    auto after = std::upper_bound(pressMs.begin(), pressMs.end(), ms,
                                  [](double at, int press) { return at < static_cast<double>(press); });
    if (after == pressMs.begin()) return 0;
    std::size_t index = static_cast<std::size_t>(after - pressMs.begin()) - 1;
    double count = static_cast<double>(index);
    if (after != pressMs.end() && *after > pressMs[index]) {
        count += (ms - pressMs[index]) / static_cast<double>(*after - pressMs[index]);
    }
    return count;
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

double PlayedRate(const RunSummary& run) {
    if (run.presses < 2 || run.lastPressMs <= 0) return 0;
    return 1000.0 * static_cast<double>(run.presses) / run.lastPressMs;
}

std::vector<CurvePoint> RateCurve(const std::vector<int>& stampedMs) {
    std::vector<CurvePoint> curve;
    if (stampedMs.size() < 2) return curve;
    // A press stamped after the ten seconds (a late last pass) is drawn at
    // their end, so that the curve never runs past the run.
    std::vector<int> pressMs(stampedMs);
    for (int& ms : pressMs) ms = std::min(ms, kRunMs);
    int first = pressMs.front(), last = pressMs.back();
    for (int at = first + kCurveStepMs;; at += kCurveStepMs) {
        at = std::min(at, last);
        double from = std::max(static_cast<double>(first), static_cast<double>(at) - kCurveWindowMs);
        double rate = at > from ? 1000.0 * (CountAt(pressMs, at) - CountAt(pressMs, from)) / (at - from) : 0;
        curve.push_back({at, rate});
        if (at == last) break;
    }
    return curve;
}

Fatigue FatigueOf(const std::vector<int>& pressMs) {
    Fatigue fatigue;
    for (int ms : pressMs) {
        if (ms < kFatigueMs) ++fatigue.firstPresses;
        if (ClampedMs(ms) >= kRunMs - kFatigueMs) ++fatigue.lastPresses;
    }
    if (fatigue.firstPresses > 0) {
        fatigue.hasPercent = true;
        fatigue.percent =
            std::lround(100.0 * (fatigue.lastPresses - fatigue.firstPresses) / fatigue.firstPresses);
    }
    return fatigue;
}
