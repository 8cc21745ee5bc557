// The page and its figures: what a run's times come to, and a page that
// stands alone whatever the file held.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "report/history_page.h"
#include "report/html_text.h"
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
    EXPECT_EQ(rhythm.bins[2], 3);
    EXPECT_EQ(rhythm.bins[kIntervalBins - 1], 4) << "300 ms and longer fall in the open last bin";
    EXPECT_EQ(OneDecimal(rhythm.meanMs), "222.9");
    EXPECT_EQ(OneDecimal(-0.25), "-0.3");
}

TEST(Page, CountsTheLinesItCouldNotRead) {
    std::string page = BuildHistoryPage(Read("x\ny\n2026-12-16T10:03:12+00:00,1,0,5,10,no,7\nz"));
    EXPECT_NE(page.find("3 lines could not be read."), std::string::npos) << page;
    EXPECT_NE(page.find("data-unreadable=\"3\""), std::string::npos);
}

TEST(Page, WithoutRunsSaysSo) {
    std::string page = BuildHistoryPage(Read(""));
    EXPECT_NE(page.find("No runs yet"), std::string::npos);
    EXPECT_EQ(page.find("could not be read"), std::string::npos);
}

// Nothing outside the page is reached: no address, no script, no file.
TEST(Page, StandsAlone) {
    std::string page = BuildHistoryPage(Read("2026-12-16T10:03:12+00:00,3,0,5,10,yes,7 8 9\n"));
    for (const char* outside : {"http:", "https:", "src=", "href=", "<script", "url(", "@import"}) {
        EXPECT_EQ(page.find(outside), std::string::npos) << "found " << outside;
    }
    EXPECT_NE(page.find("cut short"), std::string::npos);
}

TEST(Page, EscapesText) {
    EXPECT_EQ(Escaped("<a href='x'>&\"</a>"), "&lt;a href=&#39;x&#39;&gt;&amp;&quot;&lt;/a&gt;");
    EXPECT_EQ(Escaped("caf\xC3\xA9 \xFF\xC0\xAF\x01"), "caf\xC3\xA9 \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
}

}  // namespace
