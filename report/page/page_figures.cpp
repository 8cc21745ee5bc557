/*
 * Reduces the kept runs to the numbers the page shows. HeadlineOf averages finished runs by
 * recency and by week and counts the days in a row; ProgressOverTime lays out columns from the
 * first day to the last, sorts each run into its column, then divides the sums into means. Both
 * turn stamps into day numbers, and both rely on the runs being oldest first, since recent form
 * and the moving mean go by position, not by date.
 */
#include "report/page/page_figures.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "report/page/calendar.h"
#include "report/run_figures.h"

namespace {

// The mean of the last kRecentRuns finished runs, kept as runs go by.
struct RecentMean {
    // A ring: next is the slot to write, which holds the oldest value once the ring is full. sum
    // stays equal to the total of the stored values, so Mean needs no loop.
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

struct FormSum {
    int runs = 0;
    long long presses = 0;
    void Add(long value) {
        ++runs;
        presses += value;
    }
    Form Mean() const { return {runs, runs > 0 ? static_cast<double>(presses) / runs : 0}; }
};

}  // namespace

bool LastIsBest(const HistoryReading& reading) {
    const RunDetail& last = reading.last;
    const RunDetail& best = reading.best;
    // The two details carry no run number, so they are taken for the same run when stamp, counts
    // and press times agree.
    return reading.hasBest && std::strcmp(last.summary.when, best.summary.when) == 0 &&
           last.summary.presses == best.summary.presses && last.summary.passes == best.summary.passes &&
           last.pressMs == best.pressMs;
}

Headline HeadlineOf(const HistoryReading& reading, long long today) {
    Headline headline;
    // Counts runs no longer kept too, while the counts and means below come from reading.runs.
    headline.runsInAll = reading.runsRead;
    if (reading.runs.empty()) return headline;
    headline.any = true;
    headline.hasBest = reading.hasBest;
    headline.best = reading.best.summary;
    headline.savedBestScore = BestSoFar(reading).back();
    headline.lastIsNewBest = LastIsBest(reading);
    long long thisMonday = MondayOf(today);
    FormSum thisWeek, lastWeek;
    std::vector<long> counted;
    std::vector<long long> days;
    for (const RunSummary& run : reading.runs) {
        long long day = DayNumberOf(run.when);
        // Each kept run makes its day count for the streak and for today's number, even one cut
        // short or without presses; the means start after the CountsForBests check.
        days.push_back(day);
        if (day == today) ++headline.runsToday;
        if (!CountsForBests(run)) continue;
        counted.push_back(run.presses);
        // A stamp may lie after today, so this week needs an upper bound as well.
        if (day >= thisMonday && day <= today) thisWeek.Add(run.presses);
        if (day >= thisMonday - 7 && day < thisMonday) lastWeek.Add(run.presses);
    }
    headline.thisWeek = thisWeek.Mean();
    headline.lastWeek = lastWeek.Mean();
    FormSum recent, before;
    // Goes back from the newest: k from 0 to 9 feeds recent, 10 to 19 feeds before. With 13
    // finished runs, before gets 3.
    for (std::size_t i = counted.size(), k = 0; i > 0 && k < 2 * kRecentRuns; --i, ++k) {
        (k < kRecentRuns ? recent : before).Add(counted[i - 1]);
    }
    headline.recent = recent.Mean();
    headline.before = before.Mean();
    // Days in a row with a run, ending today, or yesterday when today has none yet.
    std::sort(days.begin(), days.end());
    days.erase(std::unique(days.begin(), days.end()), days.end());
    headline.lastDay = days.back();
    long long expect = today;
    // Skips days after today. With runs on days 10, 11 and 13 and today 14, expect starts at 13;
    // day 13 counts, then 11 is not 12, so the streak is 1.
    auto at = std::upper_bound(days.begin(), days.end(), today);
    if (at != days.begin() && *(at - 1) != today) expect = today - 1;
    while (at != days.begin() && *(at - 1) == expect) {
        ++headline.streakDays;
        --at;
        --expect;
    }
    return headline;
}

Progress ProgressOverTime(const HistoryReading& reading) {
    Progress progress;
    if (reading.runs.empty()) return progress;
    std::vector<long long> days;
    days.reserve(reading.runs.size());
    for (const RunSummary& run : reading.runs) days.push_back(DayNumberOf(run.when));
    // Taken from the days, not from the first and last run: a changed clock or zone can put a
    // later line on an earlier day.
    progress.firstDay = *std::min_element(days.begin(), days.end());
    progress.lastDay = *std::max_element(days.begin(), days.end());
    progress.span = SpanFor(progress.firstDay, progress.lastDay);
    std::size_t columns =
        static_cast<std::size_t>(ColumnOf(progress.span, progress.firstDay, progress.lastDay) + 1);
    progress.columns.resize(columns);
    for (std::size_t i = 0; i < columns; ++i) {
        long long index = static_cast<long long>(i);
        progress.columns[i].firstDay = ColumnStart(progress.span, progress.firstDay, index);
        progress.columns[i].lastDay = ColumnStart(progress.span, progress.firstDay, index + 1) - 1;
    }
    std::vector<long long> sums(columns, 0);
    std::vector<long long> spreads(columns, 0);
    RecentMean recent;
    bool anyCounted = false;
    long long previousDay = 0;
    for (std::size_t i = 0; i < reading.runs.size(); ++i) {
        const RunSummary& run = reading.runs[i];
        std::size_t at = static_cast<std::size_t>(ColumnOf(progress.span, progress.firstDay, days[i]));
        ProgressColumn& column = progress.columns[at];
        // Tested first, so a run cut short without presses counts here and not under noPresses.
        if (run.cutShort) {
            ++column.cutShort;
            continue;
        }
        if (run.presses == 0) {
            ++column.noPresses;
            continue;
        }
        // The pause is measured between counted runs, passing over the others. 28 days do not
        // break the line, 29 do, and a break before any counted run marks its whole column.
        if (anyCounted && days[i] - previousDay > kMovingGapDays) column.movingBreaks = true;
        anyCounted = true;
        previousDay = days[i];
        recent.Add(run.presses);
        column.bestPresses = column.finished == 0 ? run.presses : std::max(column.bestPresses, run.presses);
        ++column.finished;
        sums[at] += run.presses;
        column.hasMoving = true;
        // Overwritten by each counted run: the column ends with the mean after its last one, and
        // the ten runs may reach back into earlier columns.
        column.movingPresses = recent.Mean();
        column.fastestSecond = std::max(column.fastestSecond, run.fastestSecond);
        // -1 means no spread and must stay out of the sum, so the mean divides by spreadRuns, not
        // finished.
        if (run.spreadPermille >= 0) {
            ++column.spreadRuns;
            spreads[at] += run.spreadPermille;
        }
    }
    for (std::size_t i = 0; i < columns; ++i) {
        ProgressColumn& column = progress.columns[i];
        if (column.finished > 0) column.meanPresses = static_cast<double>(sums[i]) / column.finished;
        if (column.spreadRuns > 0)
            column.spreadPermille = static_cast<double>(spreads[i]) / column.spreadRuns;
    }
    return progress;
}

std::vector<long> BestSoFar(const HistoryReading& reading) {
    std::vector<long> best;
    if (reading.runs.empty()) return best;
    best.reserve(reading.runs.size());
    // The first kept run's best before already holds every earlier run's.
    long value = reading.runs.front().bestBefore;
    if (reading.anyDropped) value = std::max(value, reading.bestScoreDropped);
    for (const RunSummary& run : reading.runs) {
        // With a best before of 90 and nothing dropped, scores 85, 97 and 92 give 90, 97 and 97.
        // Runs cut short take part too.
        value = std::max(value, run.score);
        best.push_back(value);
    }
    return best;
}
