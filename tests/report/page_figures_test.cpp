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
#include "report/page/time_axis.h"
#include "report/html_text.h"
#include <cmath>
#include "report/run_figures.h"

namespace {

// Takes the whole file in one chunk; finishing comes last, as it settles a line still open at the
// end.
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
        // Four presses come at 0, 2500, 5000 and 7500 ms. With no presses the loop does not run,
        // so nothing is divided by 0 and the times field stays empty.
        times += std::to_string(i * 10000 / presses);
    }
    // The score is a tenth of the presses, rounded down: 157 presses score 15. The time of day is
    // fixed, so runs on the same day differ only by their order in the file.
    return day + "T10:00:00+01:00," + std::to_string(presses) + "," + std::to_string(presses / 10) + "," +
           std::to_string(bestBefore) + ",1," + (cutShort ? "yes" : "no") + "," + times + "\n";
}

TEST(PageFigures, RateCurveOfAnEvenRunIsFlatFromTheFirstPress) {
    // 155 presses 1,000 / 15.5 ms apart, stamped to the millisecond as the game does.
    std::vector<int> times;
    // The division is done in double and then rounded, giving 0, 65, 129 and so on. The intervals
    // are therefore 64 or 65 ms, never exactly even.
    for (int k = 0; k < 155; ++k) times.push_back(static_cast<int>(std::lround(k * 1000 / 15.5)));
    std::vector<CurvePoint> curve = RateCurve(times);
    // front and back on an empty vector are undefined, so an empty curve has to stop the test
    // here.
    ASSERT_FALSE(curve.empty());
    EXPECT_EQ(curve.front().atMs, 100) << "the curve starts at the first press's first step";
    EXPECT_EQ(curve.back().atMs, times.back()) << "and ends at the last press";
    for (const CurvePoint& point : curve) {
        // Compared at one decimal, as the stamps' rounding moves the exact rate slightly away from
        // 15.5.
        EXPECT_EQ(OneDecimal(point.rate), "15.5") << "at " << point.atMs << " ms";
    }
}

TEST(PageFigures, RateCurveOfARunCutShortEndsAtItsLastPress) {
    std::vector<int> times;
    // The last press, k = 43, falls exactly on 3600 ms.
    for (int k = 0; k < 44; ++k) times.push_back(k * 3600 / 43);
    std::vector<CurvePoint> curve = RateCurve(times);
    EXPECT_EQ(curve.back().atMs, 3600) << "no fall to 0 after the run was cut";
    // 44 presses make 43 intervals, and 43 in 3.6 s is about 11.94 per second. The 1.0 makes the
    // sum a floating-point one.
    EXPECT_NEAR(curve.back().rate, 43 / 1.0 * 1000 / 3600, 0.01);
    EXPECT_TRUE(RateCurve({500}).empty()) << "one press has no rate";
    EXPECT_EQ(RateCurve({9900, 9950, 999999999}).back().atMs, kRunMs)
        << "a late stamp is drawn at the run's end";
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
    // The first three seconds stop short of 3000 ms, and the last three take in both 7000 and
    // 10000. In the first case 0, 100 and 2999 count against 7000 and 10000: (2 - 3) / 3 is -33
    // percent. With no press at first there is nothing to divide by, so hasPercent is false; a
    // percent of 0 means equal counts instead.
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

TEST(PageFigures, TicksFallOnCalendarBoundariesAndFit) {
    struct Case {
        const char* name;
        long long first, last;
        std::vector<std::string> labels;
    } cases[] = {
        {"one day", DayNumber(2026, 12, 16), DayNumber(2026, 12, 16), {"16 Dec"}},
        {"three days", DayNumber(2026, 12, 14), DayNumber(2026, 12, 16), {"14 Dec", "15 Dec", "16 Dec"}},
        {"two weeks: Mondays", DayNumber(2026, 12, 3), DayNumber(2026, 12, 16), {"7 Dec", "14 Dec"}},
        {"a year: quarters",
         DayNumber(2026, 1, 1),
         DayNumber(2026, 12, 31),
         {"Jan 2026", "Apr 2026", "Jul 2026", "Oct 2026"}},
        {"eleven years: every other year",
         DayNumber(2016, 1, 1),
         DayNumber(2026, 12, 31),
         {"2016", "2018", "2020", "2022", "2024", "2026"}},
        {"to 2099: every twenty years",
         DayNumber(2016, 1, 1),
         DayNumber(2099, 12, 31),
         {"2020", "2040", "2060", "2080"}},
    };
    for (const Case& c : cases) {
        std::vector<TimeTick> ticks = CalendarTicks(c.first, c.last, 540);
        std::vector<std::string> labels;
        for (const TimeTick& tick : ticks) labels.push_back(tick.label);
        EXPECT_EQ(labels, c.labels) << c.name;
        // Both end days count, hence the + 1: a single day takes the whole width of 540, and the
        // divisor cannot be 0.
        double perDay = 540.0 / static_cast<double>(c.last + 1 - c.first);
        for (std::size_t i = 1; i < ticks.size(); ++i) {
            // Each label reaches half its width to either side of its tick, so two neighbours need
            // half of both widths between them. In the two-week case a day is about 38.6 wide,
            // which puts the two Mondays 270 apart.
            EXPECT_GE(static_cast<double>(ticks[i].day - ticks[i - 1].day) * perDay,
                      (TickLabelWidth(ticks[i].label) + TickLabelWidth(ticks[i - 1].label)) / 2)
                << c.name << ": labels " << ticks[i - 1].label << " and " << ticks[i].label << " would meet";
        }
    }
}

TEST(PageFigures, BestSoFarStartsFromTheFirstRunsBestBefore) {
    // The scores are 7 and 13. The first stays below the 12 saved before it, so the best is 12 and
    // then 13, with one entry for each run.
    HistoryReading reading = Read(Line("2026-12-14", 70, 12) + Line("2026-12-15", 130, 12));
    EXPECT_EQ(BestSoFar(reading), (std::vector<long>{12, 13}))
        << "a best of 12 saved before History.csv began stays the best";
}

TEST(PageFigures, HeadlineComparesRecentFormAndLeavesRunsCutShortOut) {
    std::string file = Line("2026-11-30", 95, 5);
    for (int i = 0; i < 11; ++i) file += Line("2026-12-07", 60 + i, 9);   // last week (Mon 7 Dec)
    for (int i = 0; i < 10; ++i) file += Line("2026-12-14", 40 + i, 9);   // this week
    file += Line("2026-12-15", 0, 9) + Line("2026-12-16", 150, 9, true);  // no presses; cut short
    // Today is passed in, so weeks, streak and today's runs do not depend on the clock. 16
    // December 2026 is a Wednesday, so this week began on the 14th.
    Headline headline = HeadlineOf(Read(file), DayNumber(2026, 12, 16));
    EXPECT_EQ(headline.best.presses, 95) << "the cut short 150 is never a best";
    EXPECT_FALSE(headline.lastIsNewBest);
    EXPECT_EQ(headline.recent.runs, 10);
    EXPECT_DOUBLE_EQ(headline.recent.presses, 44.5) << "40..49; the run of 0 presses is left out";
    EXPECT_EQ(headline.before.runs, 10);
    // The ten counted runs before the recent ten. Last week had eleven, 60 to 70, so the oldest,
    // 60, falls outside this group but still counts in lastWeek, whose mean is 65.
    EXPECT_DOUBLE_EQ(headline.before.presses, 65.5) << "61..70";
    EXPECT_EQ(headline.thisWeek.runs, 10);
    EXPECT_EQ(headline.lastWeek.runs, 11);
    EXPECT_DOUBLE_EQ(headline.lastWeek.presses, 65);
    // The streak, runsToday and runsInAll take runs of every kind. The 15th has only a run without
    // presses and the 16th only one cut short, yet both days count; the total is 1 + 11 + 10 + 2 =
    // 24.
    EXPECT_EQ(headline.streakDays, 3) << "14, 15 and 16 December";
    EXPECT_EQ(headline.runsToday, 1);
    EXPECT_EQ(headline.runsInAll, 24);
}

TEST(PageFigures, CutShortAndEmptyRunsAreNeverABest) {
    struct Case {
        const char* name;
        std::string file;
        bool hasBest;
        long bestPresses;
        int recentRuns;
    } cases[] = {
        {"all cut short", Line("2026-12-14", 44, 5, true) + Line("2026-12-15", 30, 5, true), false, 0, 0},
        {"best cut short", Line("2026-12-14", 80, 5) + Line("2026-12-15", 157, 5, true), true, 80, 1},
        {"only no presses", Line("2026-12-14", 0, 5), false, 0, 0},
        {"equal bests", Line("2026-12-14", 80, 5) + Line("2026-12-15", 80, 8), true, 80, 2},
    };
    for (const Case& c : cases) {
        HistoryReading reading = Read(c.file);
        Headline headline = HeadlineOf(reading, DayNumber(2026, 12, 16));
        EXPECT_EQ(headline.hasBest, c.hasBest) << c.name;
        // Without a best, headline.best describes no run, so its presses are compared only when
        // there is one.
        if (c.hasBest) {
            EXPECT_EQ(headline.best.presses, c.bestPresses) << c.name;
        }
        EXPECT_EQ(headline.recent.runs, c.recentRuns) << c.name;
    }
    RunSummary cut;
    cut.presses = 44;
    cut.cutShort = true;
    cut.lastPressMs = 3600;
    // PlayedRate divides by the time played and counts presses, 44 / 3.6 = 12.2, where the end of
    // RateCurve counts the 43 intervals between them.
    EXPECT_EQ(OneDecimal(PlayedRate(cut)), "12.2") << "44 presses over the 3.6 s played";
}

TEST(PageFigures, ProgressLeavesRunsCutShortOutOfItsFigures) {
    HistoryReading reading =
        Read(Line("2026-12-14", 60, 7) + Line("2026-12-14", 80, 7) + Line("2026-12-14", 99, 7, true) +
             Line("2026-12-14", 0, 7) + Line("2026-12-16", 70, 8, true));
    Progress progress = ProgressOverTime(reading);
    // An ASSERT, because the checks below index three columns. The 15th gets a column although it
    // has no run, which keeps the columns evenly spaced in time.
    ASSERT_EQ(progress.columns.size(), 3u) << "14, 15 and 16 December";
    EXPECT_EQ(progress.span, ColumnSpan::kDay);
    const ProgressColumn& first = progress.columns[0];
    EXPECT_EQ(first.finished, 2);
    EXPECT_EQ(first.cutShort, 1);
    EXPECT_EQ(first.noPresses, 1);
    EXPECT_EQ(first.bestPresses, 80) << "the 99 was cut short";
    // Only the finished runs with presses count: (60 + 80) / 2 = 70.
    EXPECT_DOUBLE_EQ(first.meanPresses, 70) << "the run of 0 presses is not in the mean";
    EXPECT_DOUBLE_EQ(first.movingPresses, 70);
    EXPECT_EQ(progress.columns[1].finished + progress.columns[1].cutShort, 0) << "a day without runs";
    EXPECT_EQ(progress.columns[2].finished, 0);
    // The only run of the 16th was cut short, so no moving mean is given there, although the 14th
    // had finished runs.
    EXPECT_FALSE(progress.columns[2].hasMoving);
}

TEST(PageFigures, ProgressColumnsAreCalendarSpans) {
    struct Case {
        const char* name;
        const char* first;
        const char* last;
        ColumnSpan span;
        std::size_t columns;
    } cases[] = {
        {"120 days", "2026-01-01", "2026-04-30", ColumnSpan::kDay, 120},
        {"121 days: weeks", "2026-01-01", "2026-05-01", ColumnSpan::kWeek, 18},
        {"three years: months", "2024-01-15", "2026-12-16", ColumnSpan::kMonth, 36},
        {"eleven years: months", "2016-01-04", "2026-12-16", ColumnSpan::kMonth, 132},
        {"27 years: years", "2000-06-01", "2026-06-01", ColumnSpan::kYear, 27},
    };
    // January to April is 31 + 28 + 31 + 30 = 120 days, the last length shown by day; one day more
    // gives weeks. Those weeks start on Mondays, from 29 December 2025 to 27 April 2026, which
    // makes 18 columns. Months and years are also counted whole: January 2016 to December 2026 is
    // 11 x 12 = 132.
    for (const Case& c : cases) {
        Progress progress = ProgressOverTime(Read(Line(c.first, 60, 5) + Line(c.last, 70, 5)));
        EXPECT_EQ(progress.span, c.span) << c.name;
        EXPECT_EQ(progress.columns.size(), c.columns) << c.name;
        // The later run must land in the last column, so the columns may not stop short of its day
        // or run on past it.
        EXPECT_EQ(progress.columns.back().finished, 1) << c.name;
    }
}

TEST(PageFigures, MovingMeanBreaksOverALongPause) {
    Progress progress = ProgressOverTime(Read(Line("2026-01-05", 60, 5) + Line("2026-01-06", 60, 5) +
                                              Line("2026-03-02", 70, 5) + Line("2026-03-09", 70, 5)));
    // 5 January to 9 March is 64 days with both ends counted. 2 March is therefore column 56, 55
    // days after the run in column 1, and 9 March is column 63.
    ASSERT_EQ(progress.columns.size(), 64u);
    EXPECT_FALSE(progress.columns[1].movingBreaks);
    EXPECT_TRUE(progress.columns[56].movingBreaks) << "55 days without a run";
    EXPECT_FALSE(progress.columns[63].movingBreaks) << "a week later";
}

TEST(PageFigures, DatesReadAsThePlayerWroteThem) {
    EXPECT_EQ(HumanWhen("2026-12-16T09:05:07+01:00"), "Wed 16 Dec 2026, 09:05:07");
    // In UTC this moment is already 1 March; the page shows the date in the stamp.
    EXPECT_EQ(HumanWhen("2024-02-29T23:59:59-08:00"), "Thu 29 Feb 2024, 23:59:59")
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
    // Cleared before the check, so that the date set here does not stay for later tests even if
    // the check fails.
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
    // The ends move outwards to multiples of the step: with step 5, 62 to 74 becomes 60 to 75. A
    // single value such as 3 gets a step on either side, and 0 alone gets 0 to 1, so the axis
    // never has zero length.
    for (const Case& c : cases) {
        ValueAxis axis = FitAxis(c.low, c.high, c.fromZero, true);
        EXPECT_EQ(axis.from, c.from) << c.low << ".." << c.high;
        EXPECT_EQ(axis.to, c.to) << c.low << ".." << c.high;
        EXPECT_EQ(axis.step, c.step) << c.low << ".." << c.high;
    }
}

}  // namespace
