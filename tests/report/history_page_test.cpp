// The page and its figures: what a run's times come to, and a page that
// stands alone whatever the file held.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "report/history_page.h"
#include "report/html_text.h"
#include "report/page/calendar.h"
#include "report/run_figures.h"

namespace {

HistoryReading Read(const std::string& bytes) {
    HistoryReading reading;
    ReadHistoryChunk(&reading, bytes.data(), bytes.size());
    FinishHistoryReading(&reading);
    return reading;
}

TEST(Figures, RhythmOfARun) {
    // Intervals 400, 400, 400, 300, 20, 20, 20.
    Rhythm rhythm = RhythmOf({0, 400, 800, 1200, 1500, 1520, 1540, 1560});
    EXPECT_EQ(rhythm.intervals, 7);
    EXPECT_DOUBLE_EQ(rhythm.meanMs, 1560.0 / 7);
    EXPECT_NEAR(rhythm.deviationMs, 178.7028, 0.001);
    EXPECT_EQ(rhythm.longestGapMs, 400);
    EXPECT_EQ(rhythm.fastestSecond, 6) << "800..1560 holds six presses within 1,000 ms";
    EXPECT_EQ(rhythm.fastestSecondFrom, 800);
    EXPECT_EQ(rhythm.binMs, 20) << "10 ms bins from 20 ms would end at 310 ms, short of 400";
    EXPECT_EQ(rhythm.binFromMs, 20);
    EXPECT_EQ(rhythm.bins[0], 3);
    EXPECT_EQ(rhythm.bins[14], 1);
    EXPECT_EQ(rhythm.bins[19], 3);
    EXPECT_EQ(OneDecimal(rhythm.meanMs), "222.9");
    EXPECT_EQ(OneDecimal(-0.25), "-0.3");
}

// A fast, even player's intervals fill the chart; one slow pause (under 1 %)
// falls into the open last bin instead of stretching it.
TEST(Figures, RhythmBinsFitTheRunWithTheSlowestOnePercentAside) {
    std::vector<int> times{0};
    for (int i = 1; i < 150; ++i) times.push_back(times.back() + (i == 75 ? 2000 : 55 + i % 10));
    Rhythm rhythm = RhythmOf(times);
    EXPECT_EQ(rhythm.binMs, 1);
    EXPECT_EQ(rhythm.binFromMs, 55);
    EXPECT_EQ(rhythm.bins[kIntervalBins - 1], 1) << "the 2,000 ms pause";
    int used = 0;
    for (int count : rhythm.bins) used += count > 0;
    EXPECT_EQ(used, 11) << "55 to 64 ms, and the pause";
}

TEST(Page, CountsTheLinesItCouldNotRead) {
    std::string page = BuildHistoryPage(Read("x\ny\n2026-12-16T10:03:12+00:00,1,0,5,10,no,7\nz"));
    EXPECT_NE(page.find("3 lines were left out: no game could have written them"), std::string::npos) << page;
    EXPECT_NE(page.find("data-unreadable=\"3\""), std::string::npos);
}

TEST(Page, WithoutRunsSaysSo) {
    std::string page = BuildHistoryPage(Read(""));
    EXPECT_NE(page.find("No runs yet"), std::string::npos);
    EXPECT_EQ(page.find("left out"), std::string::npos);
}

// Nothing outside the page is reached: no address, no script, no file.
TEST(Page, StandsAlone) {
    std::string page = BuildHistoryPage(Read("2026-12-16T10:03:12+00:00,3,0,5,10,yes,7 8 9\n"));
    for (const char* outside : {"http:", "https:", "src=", "href=", "<script", "url(", "@import"}) {
        EXPECT_EQ(page.find(outside), std::string::npos) << "found " << outside;
    }
    EXPECT_NE(page.find("cut short"), std::string::npos);
}

// After the autumn clock change 02:30 comes before 02:10: that day's times
// carry their offset; a day without a change does not.
TEST(Page, TimesOnADayWithAClockChangeShowTheirOffset) {
    std::string page = BuildHistoryPage(Read("2026-10-24T20:00:00+02:00,3,0,5,10,no,7 8 9\n"
                                             "2026-10-25T02:30:05+02:00,3,0,5,10,no,7 8 9\n"
                                             "2026-10-25T02:10:40+01:00,3,0,5,10,no,7 8 9\n"),
                                        DayNumber(2026, 10, 25));
    EXPECT_NE(page.find("02:30:05 UTC+02:00"), std::string::npos);
    EXPECT_NE(page.find("02:10:40 UTC+01:00"), std::string::npos);
    EXPECT_NE(page.find("20:00:00</span>"), std::string::npos) << "the day before had no change";
}

TEST(Page, GroupsThousands) {
    EXPECT_EQ(Grouped(0), "0");
    EXPECT_EQ(Grouped(999), "999");
    EXPECT_EQ(Grouped(1000), "1,000");
    EXPECT_EQ(Grouped(100000), "100,000");
    EXPECT_EQ(Grouped(1234567), "1,234,567");
}

TEST(Page, EscapesText) {
    EXPECT_EQ(Escaped("<a href='x'>&\"</a>"), "&lt;a href=&#39;x&#39;&gt;&amp;&quot;&lt;/a&gt;");
    EXPECT_EQ(Escaped("caf\xC3\xA9 \xFF\xC0\xAF\x01"),
              "caf\xC3\xA9 \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
}

}  // namespace
