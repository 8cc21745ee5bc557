// Appending to "History.csv": what each file situation leaves on disk, and
// the note that says why a run was not recorded.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "records/file_notes.h"
#include "records/history_file.h"
#include "records/run_history.h"
#include "tests/records/scratch_dir.h"

namespace {

const char* const kFile = "History.csv";
const std::string kHeader = kHistoryHeader;
const std::string kOld = "2026-12-15T09:00:00+00:00,1,0,5,10,no,7\n";
const std::string kLine = "2026-12-16T10:03:12+00:00,2,0,5,20,no,7 9\n";

std::string notes;

struct AppendCase {
    const char* name;
    bool needsRoot;  // a second user owns something
    std::function<void()> plant;
    int result;
    const char* readName;  // the file whose bytes are checked afterwards
    std::string bytesAfter;
    const char* note;  // a piece of the note, or "" for none
};

void PrintTo(const AppendCase& row, std::ostream* out) { *out << row.name; }

void Write(const char* name, const std::string& bytes, mode_t mode = 0644) {
    ASSERT_TRUE(test_support::ScratchDir::Write(name, bytes));
    ASSERT_EQ(chmod(name, mode), 0);
}

const AppendCase kAppendCases[] = {
    {"Missing", false, [] {}, 0, kFile, kHeader + kLine, ""},
    {"Empty", false, [] { Write(kFile, ""); }, 0, kFile, kHeader + kLine, ""},
    {"HasRuns", false, [] { Write(kFile, kHeader + kOld); }, 0, kFile, kHeader + kOld + kLine, ""},
    {"OwnLink", false,
     [] {
         Write("mine.csv", kOld);
         ASSERT_EQ(symlink("mine.csv", kFile), 0);
     },
     0, "mine.csv", kOld + kLine, ""},
    {"DanglingLink", false, [] { ASSERT_EQ(symlink("nowhere.csv", kFile), 0); }, -1, "nowhere.csv", "<missing>",
     "leads nowhere"},
    {"Fifo", false, [] { ASSERT_EQ(mkfifo(kFile, 0644), 0); }, -1, "mine.csv", "<missing>", "not recorded"},
    {"Directory", false, [] { ASSERT_EQ(mkdir(kFile, 0755), 0); }, -1, "mine.csv", "<missing>", "not recorded"},
    {"ReadOnly", false, [] { Write(kFile, kOld, 0444); }, -1, kFile, kOld, "read-only"},
    {"OtherUsersFile", true,
     [] {
         Write(kFile, kOld);
         ASSERT_EQ(chown(kFile, 1, 1), 0);
     },
     -1, kFile, kOld, "belongs to another user"},
    {"OtherUsersLink", true,
     [] {
         Write("mine.csv", kOld);
         ASSERT_EQ(symlink("mine.csv", kFile), 0);
         ASSERT_EQ(lchown(kFile, 1, 1), 0);
     },
     -1, "mine.csv", kOld, "the link History.csv belongs to another user"},
};

class HistoryAppendTable : public ScratchDirTest, public ::testing::WithParamInterface<AppendCase> {};

TEST_P(HistoryAppendTable, LeavesTheRightBytes) {
    const AppendCase& row = GetParam();
    if (row.needsRoot && geteuid() != 0) GTEST_SKIP() << "needs root to plant another user's file";
    row.plant();
    notes.clear();
    SetFileNoteSink([](const char* line) { notes += std::string(line) + "\n"; });
    int result = AppendHistoryFile(kHistoryHeader, kLine);
    SetFileNoteSink(nullptr);
    EXPECT_EQ(result, row.result) << "notes: " << notes;
    EXPECT_EQ(ReadFileBytes(row.readName), row.bytesAfter);
    if (*row.note == '\0') {
        EXPECT_EQ(notes, "");
    } else {
        EXPECT_NE(notes.find(row.note), std::string::npos) << "expected a note with \"" << row.note << "\", got "
                                                           << notes;
    }
}

INSTANTIATE_TEST_SUITE_P(Files, HistoryAppendTable, ::testing::ValuesIn(kAppendCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
