// Appending to "History.csv" on Windows: a new or empty file gets the header
// first, a file's runs are kept, and what is not a plain writable file is
// left alone with a note.
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <ostream>
#include <string>

#include "records/file_notes.h"
#include "records/history_file.h"
#include "records/run_history.h"
#include "tests/records/scratch_dir.h"

namespace {

const std::string kHeader = kHistoryHeader;
const std::string kOld = "2026-12-15T09:00:00+00:00,1,0,5,10,no,7\n";
const std::string kLine = "2026-12-16T10:03:12+00:00,2,0,5,20,no,7 9\n";

std::string notes;

struct AppendCase {
    const char* name;
    std::function<void()> plant;
    int result;
    std::string bytesAfter;  // of History.csv
    bool cutBefore = false;  // the last line had no line end: noted, then ended
};

void PrintTo(const AppendCase& row, std::ostream* out) { *out << row.name; }

// A failed ASSERT_TRUE leaves only this helper: the test is marked failed, but its body still goes
// on to the append.
void Write(const std::string& bytes) { ASSERT_TRUE(test_support::ScratchDir::Write("History.csv", bytes)); }

// LastTimeCut drops the last two characters of kOld, the 7 and its line end, so the old line stops
// after "no,". The expected bytes keep that stump, ended by kCutLineEnd, ahead of the new line.
// HeaderCut expects the same for a cut header, with no second header written.
const AppendCase kCases[] = {
    {"Missing", [] {}, 0, kHeader + kLine},
    {"Empty", [] { Write(""); }, 0, kHeader + kLine},
    {"HasRuns", [] { Write(kHeader + kOld); }, 0, kHeader + kOld + kLine},
    {"LastTimeCut", [] { Write(kHeader + kOld.substr(0, kOld.size() - 2)); }, 0,
     kHeader + kOld.substr(0, kOld.size() - 2) + kCutLineEnd + kLine, true},
    {"HeaderCut", [] { Write("when,pre"); }, 0, "when,pre" + std::string(kCutLineEnd) + kLine, true},
    {"ReadOnlyMark",
     [] {
         Write(kOld);
         // Marked only after the bytes are in, since Windows refuses to open a read-only file for
         // writing.
         ASSERT_TRUE(SetFileAttributesW(L"History.csv", FILE_ATTRIBUTE_READONLY));
     },
     -1, kOld},
    {"Directory", [] { ASSERT_TRUE(CreateDirectoryW(L"History.csv", nullptr)); }, -1, "<missing>"},
};

class HistoryAppendWin : public ScratchDirTest, public ::testing::WithParamInterface<AppendCase> {};

TEST_P(HistoryAppendWin, LeavesTheRightBytes) {
    const AppendCase& row = GetParam();
    row.plant();
    // Cleared after planting, so that only what the append itself notes is counted.
    notes.clear();
    SetFileNoteSink([](const char* line) { notes += std::string(line) + "\n"; });
    int result = AppendHistoryFile(kHistoryHeader, kLine);
    // Taken out before the checks, so that later tests in this program do not write into notes.
    SetFileNoteSink(nullptr);
    EXPECT_EQ(result, row.result) << "notes: " << notes;
    EXPECT_EQ(ReadFileBytes("History.csv"), row.bytesAfter);
    // HasRuns gives result 0 and no cut, so notes must be empty; HeaderCut also gives 0 but must
    // leave a note.
    EXPECT_EQ(notes.empty(), row.result == 0 && !row.cutBefore)
        << "expected a note exactly when the run was not recorded or a cut line was ended: " << notes;
    // Windows will not delete a file marked read-only, so the mark has to go before the scratch
    // files can. The checks above are EXPECTs, so this line is reached even when one fails.
    SetFileAttributesW(L"History.csv", FILE_ATTRIBUTE_NORMAL);
}

INSTANTIATE_TEST_SUITE_P(Files, HistoryAppendWin, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
