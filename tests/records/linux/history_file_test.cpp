// Appending to "History.csv": what each file situation leaves on disk, and
// the note that says why a run was not recorded.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include <csignal>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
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
    {"DanglingLink", false, [] { ASSERT_EQ(symlink("nowhere.csv", kFile), 0); }, -1, "nowhere.csv",
     "<missing>", "leads nowhere"},
    {"Fifo", false, [] { ASSERT_EQ(mkfifo(kFile, 0644), 0); }, -1, "mine.csv", "<missing>", "not recorded"},
    {"Directory", false, [] { ASSERT_EQ(mkdir(kFile, 0755), 0); }, -1, "mine.csv", "<missing>",
     "not recorded"},
    // The last line has no line end: a write that a full disk cut short.
    {"LastTimeCut", false, [] { Write(kFile, kHeader + kOld.substr(0, kOld.size() - 2)); }, 0, kFile,
     kHeader + kOld.substr(0, kOld.size() - 2) + kCutLineEnd + kLine, "cut short"},
    {"LineEndMissing", false, [] { Write(kFile, kHeader + kOld.substr(0, kOld.size() - 1)); }, 0, kFile,
     kHeader + kOld.substr(0, kOld.size() - 1) + kCutLineEnd + kLine, "cut short"},
    {"HeaderCut", false, [] { Write(kFile, "when,pre"); }, 0, kFile,
     "when,pre" + std::string(kCutLineEnd) + kLine, "cut short"},
    {"CutMarkCutToo", false, [] { Write(kFile, kHeader + "2026-12-15T09:00,c"); }, 0, kFile,
     kHeader + "2026-12-15T09:00,c" + kCutLineEnd + kLine, "cut short"},
    {"EndsWithCrLf", false, [] { Write(kFile, kHeader + "x\r\n"); }, 0, kFile, kHeader + "x\r\n" + kLine, ""},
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
        EXPECT_NE(notes.find(row.note), std::string::npos)
            << "expected a note with \"" << row.note << "\", got " << notes;
    }
}

INSTANTIATE_TEST_SUITE_P(Files, HistoryAppendTable, ::testing::ValuesIn(kAppendCases),
                         [](const auto& info) { return std::string(info.param.name); });

class HistoryCutTest : public ScratchDirTest {};

// A file-size limit (or a full disk) cuts a run's line at every possible
// byte, and takes no more after it; then the limit goes. The next run's
// line stands on its own, after the cut one ended as cut.
TEST_F(HistoryCutTest, NextRunAfterACutStandsAlone) {
    const std::string cutRun = "2026-12-16T10:03:12+00:00,12,1,5,20,no,1 2 3 4 5 6 7 8 9 10 11 9000\n";
    for (std::size_t cut = 0; cut < cutRun.size(); ++cut) {
        Write(kFile, kHeader + kOld);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            signal(SIGXFSZ, SIG_IGN);
            const struct rlimit limit = {kHeader.size() + kOld.size() + cut, RLIM_INFINITY};
            notes.clear();
            SetFileNoteSink([](const char* line) { notes += line; });
            bool cutAndSaid = setrlimit(RLIMIT_FSIZE, &limit) == 0 &&
                              AppendHistoryFile(kHistoryHeader, cutRun) == -1 &&
                              notes.find("run not recorded") != std::string::npos;
            _exit(cutAndSaid ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << "cut after " << cut << " bytes: expected the append to fail and say the run was not recorded";
        ASSERT_EQ(AppendHistoryFile(kHistoryHeader, kLine), 0) << "cut after " << cut;
        std::string cutPart = cutRun.substr(0, cut);
        EXPECT_EQ(ReadFileBytes(kFile), kHeader + kOld + cutPart + (cut > 0 ? kCutLineEnd : "") + kLine)
            << "cut after " << cut << " bytes";
    }
}

// A History.csv that the player may write but not read (mode 0200) is
// appended as before; only the check of its last line is left out, and the
// note says so. As a player without root, whom no access check lets read it.
TEST_F(ScratchDirTest, WriteOnlyHistoryIsAppended) {
    constexpr uid_t kPlayer = 65534;
    Write(kFile, kHeader + kOld, 0200);
    if (geteuid() == 0) {
        ASSERT_EQ(chown(".", kPlayer, kPlayer) | chown(kFile, kPlayer, kPlayer), 0);
    }
    int told[2];
    ASSERT_EQ(pipe(told), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (geteuid() == 0 &&
            (setresgid(kPlayer, kPlayer, kPlayer) != 0 || setresuid(kPlayer, kPlayer, kPlayer) != 0))
            _exit(2);
        notes.clear();
        SetFileNoteSink([](const char* line) { notes += line; });
        char said = AppendHistoryFile(kHistoryHeader, kLine) != 0       ? 'f'
                    : notes.find("cannot be read") == std::string::npos ? 'q'
                                                                        : 'y';
        _exit(write(told[1], &said, 1) == 1 ? 0 : 2);
    }
    char said = 0;
    close(told[1]);
    ASSERT_EQ(read(told[0], &said, 1), 1);
    close(told[0]);
    waitpid(child, nullptr, 0);
    EXPECT_EQ(said, 'y') << "expected the run appended with a note (f: not appended, q: no note)";
    if (geteuid() == 0) {
        EXPECT_EQ(ReadFileBytes(kFile), kHeader + kOld + kLine);
    }
}

}  // namespace
