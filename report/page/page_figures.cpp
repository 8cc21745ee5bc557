#include "report/page/page_figures.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "report/page/calendar.h"
#include "report/run_figures.h"

namespace {

int ClampedMs(int ms) { return std::min(ms, kRunMs - 1); }

// The mean of the last kRecentRuns finished runs, kept as runs go by.
struct RecentMean {
    long presses[kRecentRuns] = {};
    int count = 0;
    int next = 0;
    long long sum = 0;
    void Add(long value) {
        if (count == kRecentRuns)
            sum -= presses[next];
        else
            ++count;
        presses[next] = value;
        sum += value;
        next = (next + 1) % kRecentRuns;
    }
    double Mean() const { return count > 0 ? static_cast<double>(sum) / count : 0; }
};

}  // namespace

bool LastIsBest(const HistoryReading& reading) {
    const RunDetail& last = reading.last;
    const RunDetail& best = reading.best;
    return std::strcmp(last.summary.when, best.summary.when) == 0 &&
           last.summary.presses == best.summary.presses && last.summary.passes == best.summary.passes &&
           last.pressMs == best.pressMs;
}

Headline HeadlineOf(const HistoryReading& reading, long long today) {
    Headline headline;
    headline.runsInAll = reading.runsRead;
    if (reading.runs.empty()) return headline;
    headline.any = true;
    headline.best = reading.best.summary;
    std::vector<long> best = BestSoFar(reading);
    headline.savedBestScore = best.back();
    const RunSummary& last = reading.runs.back();
    headline.lastIsNewBest = last.score > last.bestBefore;
    RecentMean recent;
    for (const RunSummary& run : reading.runs) {
        if (!run.cutShort) recent.Add(run.presses);
        if (DayNumberOf(run.when) != today) continue;
        ++headline.runsToday;
        if (!run.cutShort) headline.todayBestPresses = std::max(headline.todayBestPresses, run.presses);
    }
    headline.recentRuns = recent.count;
    headline.recentMeanPresses = recent.Mean();
    return headline;
}

std::vector<int> RateCurve(const std::vector<int>& pressMs) {
    std::vector<int> curve;
    std::size_t begin = 0, end = 0;
    for (int at = kCurveWindowMs; at <= kRunMs; at += kCurveStepMs) {
        while (end < pressMs.size() && ClampedMs(pressMs[end]) < at) ++end;
        while (begin < end && ClampedMs(pressMs[begin]) < at - kCurveWindowMs) ++begin;
        curve.push_back(static_cast<int>(end - begin));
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

Progress ProgressByDay(const HistoryReading& reading) {
    Progress progress;
    if (reading.runs.empty()) return progress;
    std::vector<long long> days;
    days.reserve(reading.runs.size());
    for (const RunSummary& run : reading.runs) days.push_back(DayNumberOf(run.when));
    progress.firstDay = *std::min_element(days.begin(), days.end());
    progress.lastDay = *std::max_element(days.begin(), days.end());
    long long span = progress.lastDay - progress.firstDay + 1;
    progress.daysPerColumn = static_cast<int>((span + kMaxProgressColumns - 1) / kMaxProgressColumns);
    std::size_t columns =
        static_cast<std::size_t>((span + progress.daysPerColumn - 1) / progress.daysPerColumn);
    progress.columns.resize(columns);
    for (std::size_t i = 0; i < columns; ++i) {
        progress.columns[i].firstDay = progress.firstDay + static_cast<long long>(i) * progress.daysPerColumn;
    }
    std::vector<long> bestSoFar = BestSoFar(reading);
    std::vector<long long> sums(columns, 0);
    RecentMean recent;
    for (std::size_t i = 0; i < reading.runs.size(); ++i) {
        const RunSummary& run = reading.runs[i];
        ProgressColumn& column =
            progress
                .columns[static_cast<std::size_t>((days[i] - progress.firstDay) / progress.daysPerColumn)];
        column.bestScoreSoFar = bestSoFar[i];
        if (run.cutShort) {
            ++column.cutShort;
            continue;
        }
        recent.Add(run.presses);
        column.bestPresses = column.finished == 0 ? run.presses : std::max(column.bestPresses, run.presses);
        ++column.finished;
        sums[static_cast<std::size_t>(&column - progress.columns.data())] += run.presses;
        column.hasMoving = true;
        column.movingPresses = recent.Mean();
    }
    for (std::size_t i = 0; i < columns; ++i) {
        ProgressColumn& column = progress.columns[i];
        if (column.finished > 0) column.meanPresses = static_cast<double>(sums[i]) / column.finished;
    }
    return progress;
}
