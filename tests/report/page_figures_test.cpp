// The page's figures from runs: the headline, the rate over a run, fatigue,
// progress by day, the dates and the value axis.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "report/history_reader.h"
#include "report/page/calendar.h"
#include "report/page/page_figures.h"
#include "report/page/svg_chart.h"
#include "report/run_figures.h"

namespace {

HistoryReading Read(const std::string& bytes) {
    HistoryReading reading;
    ReadHistoryChunk(&reading, bytes.data(), bytes.size());
    FinishHistoryReading(&reading);
    return reading;
}

// A line of `presses` presses spread over the ten seconds.
std::string Line(const std::string& day, long presses, long bestBefore, bool cutShort = false) {
    std::string times;
    for (long i = 0; i < presses; ++i) {
        if (i > 0) times += ' ';
        times += std::to_string(i * 10000 / presses);
    }
    return day + "T10:00:00+01:00," + std::to_string(presses) + "," + std::to_string(presses / 10) + "," +
           std::to_string(bestBefore) + ",1," + (cutShort ? "yes" : "no") + "," + times + "\n";
}

TEST(PageFigures, RateCurveCountsTheSecondBeforeEachPoint) {
    std::vector<int> curve = RateCurve({0, 999, 1000, 1099, 9999, 10000, 10600});
    ASSERT_EQ(curve.size(), 91u) << "a point every 100 ms from 1.0 s to 10.0 s";
    EXPECT_EQ(curve[0], 2) << "at 1.0 s: presses at 0 and 999 ms";
    EXPECT_EQ(curve[1], 3) << "at 1.1 s: 999, 1000 and 1099 ms";
    EXPECT_EQ(curve[10], 2) << "at 2.0 s: 999 has left the window, 1000 and 1099 remain";
    EXPECT_EQ(curve[90], 3) << "presses stamped at or after 10 s count in the last second";
}

TEST(PageFigures, FatigueComparesTheFirstAndLastThreeSeconds) {
    struct Case {
        const char* name;
        std::vector<int> times;
        int first, last;
        bool hasPercent;
        long percent;
    } cases[] = {
        {"slower at the end", {0, 100, 2999, 3000, 7000, 10000}, 3, 2, true, -33},
        {"as fast", {100, 9000}, 1, 1, true, 0},
        {"nothing at first", {5000, 8000}, 0, 1, false, 0},
        {"two halves round away from zero", {0, 1, 7000}, 2, 1, true, -50},
    };
    for (const Case& c : cases) {
        Fatigue fatigue = FatigueOf(c.times);
        EXPECT_EQ(fatigue.firstPresses, c.first) << c.name;
        EXPECT_EQ(fatigue.lastPresses, c.last) << c.name;
        EXPECT_EQ(fatigue.hasPercent, c.hasPercent) << c.name;
        if (c.hasPercent) {
            EXPECT_EQ(fatigue.percent, c.percent) << c.name;
        }
    }
}

TEST(PageFigures, BestSoFarStartsFromTheFirstRunsBestBefore) {
    HistoryReading reading = Read(Line("2026-12-14", 70, 12) + Line("2026-12-15", 130, 12));
    EXPECT_EQ(BestSoFar(reading), (std::vector<long>{12, 13}))
        << "a best of 12 saved before History.csv began stays the best";
}

TEST(PageFigures, HeadlineOfTodayAndTheLastFinishedRuns) {
    std::string file = Line("2026-12-10", 95, 5);
    for (int i = 0; i < 11; ++i) file += Line("2026-12-15", 60 + i, 9);
    file += Line("2026-12-16", 70, 9) + Line("2026-12-16", 40, 9, true) + Line("2026-12-16", 101, 9);
    Headline headline = HeadlineOf(Read(file), DayNumber(2026, 12, 16));
    EXPECT_EQ(headline.best.presses, 101);
    EXPECT_EQ(headline.runsToday, 3);
    EXPECT_EQ(headline.todayBestPresses, 101);
    EXPECT_EQ(headline.recentRuns, 10);
    // The last ten finished runs: 62..70 (nine of the day before), 70 and 101;
    // the run cut short is left out.
    EXPECT_DOUBLE_EQ(headline.recentMeanPresses, (63 + 64 + 65 + 66 + 67 + 68 + 69 + 70 + 70 + 101) / 10.0);
    EXPECT_TRUE(headline.lastIsNewBest) << "score 10 over a best of 9";
    EXPECT_EQ(headline.runsInAll, 15);
}

TEST(PageFigures, ProgressByDayLeavesRunsCutShortOutOfItsFigures) {
    HistoryReading reading = Read(Line("2026-12-14", 60, 7) + Line("2026-12-14", 80, 7) +
                                  Line("2026-12-14", 99, 7, true) + Line("2026-12-16", 70, 8, true));
    Progress progress = ProgressByDay(reading);
    ASSERT_EQ(progress.columns.size(), 3u) << "14, 15 and 16 December";
    EXPECT_EQ(progress.daysPerColumn, 1);
    const ProgressColumn& first = progress.columns[0];
    EXPECT_EQ(first.finished, 2);
    EXPECT_EQ(first.cutShort, 1);
    EXPECT_EQ(first.bestPresses, 80) << "the 99 was cut short";
    EXPECT_DOUBLE_EQ(first.meanPresses, 70);
    EXPECT_DOUBLE_EQ(first.movingPresses, 70);
    EXPECT_EQ(first.bestScoreSoFar, 9) << "the run cut short still raised the game's best";
    EXPECT_EQ(progress.columns[1].finished + progress.columns[1].cutShort, 0) << "a day without runs";
    EXPECT_EQ(progress.columns[2].finished, 0);
    EXPECT_FALSE(progress.columns[2].hasMoving);
}

TEST(PageFigures, ProgressOverYearsMergesDays) {
    std::string file;
    for (int year = 2000; year <= 2026; ++year)
        file += Line(std::to_string(year) + "-06-01", 60 + year % 7, 5);
    Progress progress = ProgressByDay(Read(file));
    EXPECT_LE(progress.columns.size(), static_cast<std::size_t>(kMaxProgressColumns));
    EXPECT_EQ(progress.daysPerColumn, 80) << "9,497 days in 120 columns";
    int runs = 0;
    for (const ProgressColumn& column : progress.columns) runs += column.finished;
    EXPECT_EQ(runs, 27);
}

TEST(PageFigures, DatesReadAsThePlayerWroteThem) {
    EXPECT_EQ(HumanWhen("2026-12-16T09:05:00+01:00"), "Wed 16 Dec 2026, 09:05");
    EXPECT_EQ(HumanWhen("2024-02-29T23:59:59-08:00"), "Thu 29 Feb 2024, 23:59")
        << "the stamp's own local time";
    EXPECT_EQ(DayNumber(1970, 1, 1), 0);
    EXPECT_EQ(IsoDay(DayNumber(2000, 3, 1)), "2000-03-01");
    EXPECT_EQ(HumanDay(DayNumber(1999, 12, 31) + 1), "1 Jan 2000");
    EXPECT_EQ(MonthOf(DayNumber(2026, 12, 16)), "Dec 2026");
}

TEST(PageFigures, TodayFollowsSourceDateEpoch) {
    // Noon UTC: the same date in every time zone from -12 to +11 hours.
    static char set[] = "SOURCE_DATE_EPOCH=1797422400";
    static char cleared[] = "SOURCE_DATE_EPOCH=";
    putenv(set);
    long long today = TodayDayNumber();
    putenv(cleared);
    EXPECT_EQ(today, DayNumber(2026, 12, 16));
}

TEST(PageFigures, ValueAxisFitsTheData) {
    struct Case {
        long long low, high;
        bool fromZero;
        long long from, to, step;
    } cases[] = {
        {62, 74, false, 60, 75, 5},  // 6.2 to 7.4 presses per second, in tenths
        {0, 17, true, 0, 20, 5},
        {3, 3, false, 2, 4, 1},
        {0, 0, true, 0, 1, 1},
    };
    for (const Case& c : cases) {
        ValueAxis axis = FitAxis(c.low, c.high, c.fromZero, true);
        EXPECT_EQ(axis.from, c.from) << c.low << ".." << c.high;
        EXPECT_EQ(axis.to, c.to) << c.low << ".." << c.high;
        EXPECT_EQ(axis.step, c.step) << c.low << ".." << c.high;
    }
}

}  // namespace
