// Reading "History.csv": which lines are read, which are skipped and counted,
// and what a file of any shape leaves in memory.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "records/history_file.h"
#include "records/run_history.h"
#include "report/history_reader.h"

namespace {

const std::string kHeader = kHistoryHeader;
// Three presses and three times, without a line end: each case adds the ending it wants to test.
const std::string kGood = "2026-12-16T10:03:12+01:00,3,0,5,1234,no,100 250 400";

// A line of `presses` presses with `times` press times, one a millisecond.
std::string Run(long presses, std::size_t times) {
    // The count and the number of times are separate, so a case can make them disagree; Run(3, 3)
    // ends in "no,0 1 2", and the score stays 0 whatever the count.
    std::string line = std::string("2026-12-16T10:03:12+01:00,") + std::to_string(presses) + ",0,5,1234,no,";
    for (std::size_t i = 0; i < times; ++i) {
        if (i > 0) line += ' ';
        line += std::to_string(i);
    }
    return line + "\n";
}

// The same values that Run writes, 0 to count - 1, for comparing with what was read.
std::vector<int> Times(int count) {
    std::vector<int> times;
    for (int i = 0; i < count; ++i) times.push_back(i);
    return times;
}

// lastPressMs stays empty where no run is read, because the reading's last run is then still the
// default one.
struct ReaderCase {
    const char* name;
    std::string bytes;
    long long runs;
    long long unreadable;
    std::vector<int> lastPressMs;
};

void PrintTo(const ReaderCase& row, std::ostream* out) { *out << row.name; }

// In CutLineEndedBeforeTheNext the cut leaves 100 250 40, still three rising times, so kCutLineEnd
// alone has to spoil the line. NulByte passes the length 50, which is 49 characters and the zero
// byte; without it the string would stop before the zero. The "00" is added separately, as \000 in
// one literal would be a single octal escape. BestBeyond32Bits is one more than the largest 32-bit
// int, 2147483647.
const ReaderCase kReaderCases[] = {
    {"Empty", "", 0, 0, {}},
    {"HeaderOnly", kHeader, 0, 0, {}},
    {"OneRun", kHeader + kGood + "\n", 1, 0, {100, 250, 400}},
    {"CrLf",
     "when,presses,score,best_before,passes,cut_short,press_ms\r\n" + kGood + "\r\n",
     1,
     0,
     {100, 250, 400}},
    {"NoPresses", "2026-12-16T10:03:12-05:30,0,0,-7,99,yes,\n", 1, 0, {}},
    // The game ends every line: one without its end was cut short.
    {"LastLineWithoutEnd", kGood, 0, 1, {}},
    {"LastTimeCutShort",
     kHeader + "2026-12-16T10:03:12+01:00,3,0,5,1234,no,100 250 400",
     0,
     1,
     {}},  // of 4000
    {"CutLineEndedBeforeTheNext",
     kHeader + kGood.substr(0, kGood.size() - 1) + kCutLineEnd + kGood + "\n",
     1,
     1,
     {100, 250, 400}},
    {"LastLineCut", kGood + "\n" + kGood.substr(0, kGood.size() - 3), 1, 1, {100, 250, 400}},
    {"BlankLinesSkipped", "\n\r\n" + kGood + "\n\n", 1, 0, {100, 250, 400}},
    {"FewerTimesThanPresses", "2026-12-16T10:03:12+01:00,4,0,5,1234,no,100 250 400\n", 0, 1, {}},
    {"MoreTimesThanPresses", "2026-12-16T10:03:12+01:00,2,0,5,1234,no,100 250 400\n", 0, 1, {}},
    {"TimesGoingBack", "2026-12-16T10:03:12+01:00,3,0,5,1234,no,100 90 400\n", 0, 1, {}},
    {"TimeNotANumber", "2026-12-16T10:03:12+01:00,3,0,5,1234,no,100 x 400\n", 0, 1, {}},
    {"DoubleBlank", "2026-12-16T10:03:12+01:00,3,0,5,1234,no,100  250 400\n", 0, 1, {}},
    {"TrailingBlank", "2026-12-16T10:03:12+01:00,3,0,5,1234,no,100 250 400 \n", 0, 1, {}},
    {"NegativeTime", "2026-12-16T10:03:12+01:00,1,0,5,1234,no,-4\n", 0, 1, {}},
    {"TooFewFields", "2026-12-16T10:03:12+01:00,3,0,5,1234,no\n", 0, 1, {}},
    {"TooManyFields", kGood + ",7\n", 0, 1, {}},
    {"BadDate", "2026-13-16T10:03:12+01:00,3,0,5,1234,no,100 250 400\n", 0, 1, {}},
    {"DateWithoutOffset", "2026-12-16T10:03:12,3,0,5,1234,no,100 250 400\n", 0, 1, {}},
    {"SignedPresses", "2026-12-16T10:03:12+01:00,+3,0,5,1234,no,100 250 400\n", 0, 1, {}},
    {"HugePresses", "2026-12-16T10:03:12+01:00,99999999999,0,5,1234,no,1\n", 0, 1, {}},
    {"BestBeyond32Bits", "2026-12-16T10:03:12+01:00,3,0,2147483648,1234,no,100 250 400\n", 0, 1, {}},
    {"CutShortWord", "2026-12-16T10:03:12+01:00,3,0,5,1234,maybe,100 250 400\n", 0, 1, {}},
    {"NulByte", std::string("2026-12-16T10:03:12+01:00,3,0,5,1234,no,100 250 4\0", 50) + "00\n", 0, 1, {}},
    // Lines no game could have written.
    {"AsManyPressesAsMillisecondsInARun", Run(10000, 10000), 1, 0, Times(10000)},
    {"MorePressesThanARunCanCount", Run(10001, 10001), 0, 1, {}},
    {"HandEditedCountWithTheTimesALineHolds", Run(999999, kMaxPressTimes), 0, 1, {}},
    {"NoSuchDay", "2026-02-30T10:03:12+01:00,3,0,5,1234,no,100 250 400\n", 0, 1, {}},
    {"NotALeapYear", "2026-02-29T10:03:12+01:00,3,0,5,1234,no,100 250 400\n", 0, 1, {}},
    {"LeapDay", "2024-02-29T10:03:12+01:00,3,0,5,1234,no,100 250 400\n", 1, 0, {100, 250, 400}},
    {"BeforeAnyClock", "1969-12-31T23:59:59+00:00,3,0,5,1234,no,100 250 400\n", 0, 1, {}},
    {"April31", "2026-04-31T10:03:12+01:00,3,0,5,1234,no,100 250 400\n", 0, 1, {}},
    {"GoodAfterBad", "garbage\n" + kGood + "\n", 1, 1, {100, 250, 400}},
    {"TooLongLine", std::string(kMaxLineBytes + 10, '1') + "\n" + kGood + "\n", 1, 1, {100, 250, 400}},
    {"TooLongLastLine", kGood + "\n" + std::string(kMaxLineBytes + 10, '1'), 1, 1, {100, 250, 400}},
};

class ReaderTable : public ::testing::TestWithParam<ReaderCase> {};

// The same bytes read whole, and one byte at a time.
TEST_P(ReaderTable, ReadsWhatParses) {
    const ReaderCase& row = GetParam();
    // The first size takes the bytes in one call. The second splits lines, numbers and CR LF pairs
    // between calls, so the reader has to carry a partial line over and still reach the same
    // counts.
    for (std::size_t chunk : {row.bytes.size() + 1, std::size_t(1)}) {
        HistoryReading reading;
        for (std::size_t at = 0; at < row.bytes.size(); at += chunk) {
            // The first chunk size is one more than there are bytes, so without the min the call
            // would read past the end.
            ReadHistoryChunk(&reading, row.bytes.data() + at, std::min(chunk, row.bytes.size() - at));
        }
        // Only here does the reader learn that no more bytes follow, so a last line without its
        // end can be judged as cut. For the Empty case this is the only call made.
        FinishHistoryReading(&reading);
        EXPECT_EQ(reading.runsRead, row.runs) << "runs read, chunks of " << chunk;
        EXPECT_EQ(reading.unreadable, row.unreadable) << "unreadable lines, chunks of " << chunk;
        EXPECT_EQ(reading.last.pressMs, row.lastPressMs) << "last run's press times, chunks of " << chunk;
    }
}

// The row names become test names, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Lines, ReaderTable, ::testing::ValuesIn(kReaderCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A run stamped more than a day after the file's last change was not
// written by the game: a clock set to 2099 by hand, say.
TEST(Reader, RunsAfterTheFileChangedAreLeftOut) {
    struct Case {
        const char* when;
        bool read;
    } cases[] = {
        {"2026-12-16T10:03:12+01:00", true},   // the day of the change
        {"2026-12-17T10:03:12+01:00", true},   // within a day of it
        {"2026-12-17T10:03:13+01:00", false},  // a second beyond
        {"2026-12-17T09:03:13+00:00", false},  // the same moment, written in UTC
        {"2099-01-01T00:00:00+01:00", false},
    };
    for (const Case& c : cases) {
        HistoryReading reading;
        // The limit is set before the first chunk, as lines are judged against it while they are
        // read. 09:03:12 UTC is 10:03:12 at +01:00, so a day later the limit falls on 17 December,
        // 10:03:12+01:00. That second itself still reads; the next one does not.
        reading.latestUtcSecond = UtcSecondOf("2026-12-16T09:03:12+00:00") + 86400;
        std::string line = std::string(c.when) + ",3,0,5,1234,no,100 250 400\n";
        ReadHistoryChunk(&reading, line.data(), line.size());
        FinishHistoryReading(&reading);
        EXPECT_EQ(reading.runsRead, c.read ? 1 : 0) << c.when;
        EXPECT_EQ(reading.unreadable, c.read ? 0 : 1) << c.when;
    }
    // The offset is taken off the local time: 01:00 at +01:00 is midnight UTC, and 19:00 at -05:00
    // is the midnight after it. Both are one day, 86,400 seconds, after the epoch.
    EXPECT_EQ(UtcSecondOf("1970-01-02T01:00:00+01:00"), 86400);
    EXPECT_EQ(UtcSecondOf("1970-01-01T19:00:00-05:00"), 86400);
}

TEST(Reader, ReadsTheFieldsOfALine) {
    RunDetail run;
    // An ASSERT, since the fields checked below mean nothing if the line did not parse.
    ASSERT_TRUE(
        ParseHistoryLine("2026-12-16T10:03:12-05:30,12,1,-7,28713245,yes,"
                         "0 1 2 3 4 5 6 7 8 9 10 10011",
                         &run));
    EXPECT_STREQ(run.summary.when, "2026-12-16T10:03:12-05:30");
    EXPECT_EQ(run.summary.presses, 12);
    EXPECT_EQ(run.summary.score, 1);
    EXPECT_EQ(run.summary.bestBefore, -7);
    EXPECT_EQ(run.summary.passes, 28713245);
    EXPECT_TRUE(run.summary.cutShort);
    // A last press a little after ten seconds is read as it stands, neither refused nor pulled
    // back to 10000.
    EXPECT_EQ(run.pressMs.back(), 10011);
}

// What the game writes, the report reads back.
TEST(Reader, ReadsTheGamesOwnLine) {
    const int times[] = {3, 40, 41, 9999};
    FinishedRun finished;
    finished.presses = 4;
    finished.passes = 123456;
    // The array does not carry its length along, so pressTimes has to give it.
    finished.pressMs = times;
    finished.pressTimes = 4;
    std::string line = FormatHistoryLine("2026-12-16T10:03:12+00:00", finished, 42);
    EXPECT_EQ(line, "2026-12-16T10:03:12+00:00,4,0,42,123456,no,3 40 41 9999\n");
    RunDetail run;
    // ParseHistoryLine takes a line without its end, so the newline that FormatHistoryLine adds is
    // cut off first.
    ASSERT_TRUE(ParseHistoryLine(line.substr(0, line.size() - 1), &run));
    EXPECT_EQ(run.pressMs, std::vector<int>(times, times + 4));
}

// A line cut anywhere, then ended as the game ends a cut line, never reads
// as a run: not the header, not a run without presses, not one cut inside
// its last press time.
TEST(Reader, NoCutLineReads) {
    // In the second line, cutting 9000 to 90 or 900 still leaves twelve rising times for twelve
    // presses. The third has no times at all, so its whole text looks complete. Neither the count
    // nor the order can reveal such cuts; the ending has to.
    const std::string lines[] = {kGood, "2026-12-16T10:03:12+01:00,12,1,5,99,no,1 2 3 4 5 6 7 8 9 10 11 9000",
                                 "2026-12-16T10:03:12-05:30,0,0,-7,99,yes,",
                                 kHeader.substr(0, kHeader.size() - 1)};
    for (const std::string& whole : lines) {
        // cut runs up to the full length, so a line that lost nothing but its line end is tried
        // too and must not read either.
        for (std::size_t cut = 0; cut <= whole.size(); ++cut) {
            std::string bytes = whole.substr(0, cut) + kCutLineEnd;
            HistoryReading reading;
            ReadHistoryChunk(&reading, bytes.data(), bytes.size());
            FinishHistoryReading(&reading);
            EXPECT_EQ(reading.runsRead, 0)
                << "expected no run from \"" << bytes.substr(0, bytes.size() - 1) << "\"";
        }
    }
}

TEST(Reader, KeepsTheLastRunsAndTheBestOfAll) {
    HistoryReading reading;
    std::string lines;
    // Five runs more than are kept, so those at i = 0 to 4 are dropped, the best one at i = 2
    // among them.
    for (std::size_t i = 0; i < kKeptRuns + 5; ++i) {
        long presses = i == 2 ? 7 : 1;  // the best run is among the dropped ones
        // The run at i = 2 has 7 presses and score 0 + 9 = 9; the others have 1 press and score 0.
        // Two different numbers show which field a later check really compares.
        lines += std::string("2026-12-16T10:03:12+00:00,") + std::to_string(presses) + "," +
                 std::to_string(presses / 10 + (i == 2) * 9) + ",5,10,no," +
                 (presses == 7 ? "1 2 3 4 5 6 7" : "5") + "\n";
        // Handed over in pieces of about 1 MiB, so that the text of all the runs is never held at
        // once. The shift binds tighter than the comparison, so the limit is 1 << 20.
        if (lines.size() > 1 << 20) {
            ReadHistoryChunk(&reading, lines.data(), lines.size());
            lines.clear();
        }
    }
    // What is left since the last piece; the reading goes on from where the earlier calls stopped.
    ReadHistoryChunk(&reading, lines.data(), lines.size());
    FinishHistoryReading(&reading);
    EXPECT_EQ(reading.runsRead, static_cast<long long>(kKeptRuns + 5));
    EXPECT_EQ(reading.runs.size(), kKeptRuns);
    EXPECT_TRUE(reading.anyDropped);
    EXPECT_EQ(reading.bestScoreDropped, 9) << "expected the dropped runs' best score";
    EXPECT_EQ(reading.best.summary.presses, 7);
    // The best run keeps its press times although it is no longer among the kept runs.
    EXPECT_EQ(reading.best.pressMs.size(), 7u);
}

}  // namespace
