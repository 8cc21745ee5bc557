// The hi-score file: what each file loads, and what a save leaves on disk.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <random>
#include <sys/wait.h>
#include <ostream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "records/hiscore.h"
#include "tests/records/linux/saving_copies.h"
#include "tests/records/scratch_dir.h"

namespace {

const char* const kFile = "HiScore.dat";

// Built from a list rather than a string literal, so zero bytes count as content and the length is
// that of the list.
std::string Bytes(std::initializer_list<unsigned char> bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// The return type needs the struct keyword because the function stat hides the type of the same
// name. The check is non-fatal, as a fatal one cannot be used in a function that returns a value;
// on failure the caller gets a zeroed status.
struct stat StatOf(const char* name) {
    struct stat status {};
    EXPECT_EQ(stat(name, &status), 0) << "expected " << name << " to exist";
    return status;
}

// Dates the file far back, so an untouched file is told from a rewritten one.
void DateBack(const char* name) {
    // Access time first, then modification time, both in whole seconds since the epoch. The second
    // is the value that the load and save test looks for afterwards.
    const struct timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, name, times, 0), 0) << "expected to date back " << name;
}

// Gives the same type as NamesInFolder, so the two compare directly. The names must be listed in
// byte order, because the other side is sorted: "HiScore.dat" comes before "store".
std::vector<std::string> Names(std::initializer_list<const char*> names) {
    return {names.begin(), names.end()};
}

// The names in the scratch folder: a save leaves nothing but the file.
std::vector<std::string> NamesInFolder() {
    std::vector<std::string> names;
    // The iterator leaves out "." and ".." but reports other dot files, so a hidden temporary file
    // would show up too. It does not descend into subfolders.
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
        names.push_back(entry.path().filename().string());
    }
    // Directory order is unspecified, so the names are sorted to make the comparison stable.
    std::sort(names.begin(), names.end());
    return names;
}

// A file to start from, the best it must load as, and the result of offering one score. The score
// counts as saved only when it is higher than the loaded best.
struct HiScoreCase {
    const char* name;
    std::optional<std::string> file;  // nullopt: no hi-score file
    int32_t loaded;
    int32_t score;
    bool saved;
    std::optional<std::string> file_after;
};

void PrintTo(const HiScoreCase& row, std::ostream* out) { *out << row.name; }

// A missing file loads as 5 but an empty one as 0. Short files are filled up with zero bytes, so
// 0A 00 reads as 10, and bytes past the fourth are ignored. A save writes exactly four bytes,
// lowest first: 300 is 0x012C and becomes 2C 01 00 00. Without a new best even the two extra bytes
// stay.
const HiScoreCase kHiScoreCases[] = {
    {"MissingScoreFive", std::nullopt, 5, 5, false, std::nullopt},
    {"MissingScoreSix", std::nullopt, 5, 6, true, Bytes({0x06, 0, 0, 0})},
    {"SevenEqualScore", Bytes({0x07, 0, 0, 0}), 7, 7, false, Bytes({0x07, 0, 0, 0})},
    {"SevenLowerScore", Bytes({0x07, 0, 0, 0}), 7, 3, false, Bytes({0x07, 0, 0, 0})},
    {"SevenHigherScore", Bytes({0x07, 0, 0, 0}), 7, 8, true, Bytes({0x08, 0, 0, 0})},
    {"MinusOneScoreZero", Bytes({0xFF, 0xFF, 0xFF, 0xFF}), -1, 0, true, Bytes({0, 0, 0, 0})},
    {"TwoBytes", Bytes({0x0A, 0x00}), 10, 11, true, Bytes({0x0B, 0, 0, 0})},
    {"EmptyScoreZero", "", 0, 0, false, ""},
    {"EmptyScoreOne", "", 0, 1, true, Bytes({0x01, 0, 0, 0})},
    {"SixBytes", Bytes({0x0C, 0, 0, 0, 0xAA, 0xBB}), 12, 300, true, Bytes({0x2C, 0x01, 0, 0})},
    {"SixBytesEqualScore", Bytes({0x0C, 0, 0, 0, 0xAA, 0xBB}), 12, 12, false,
     Bytes({0x0C, 0, 0, 0, 0xAA, 0xBB})},
    {"LittleEndian", Bytes({0x00, 0x01, 0x00, 0x00}), 256, 0x01020304, true, Bytes({0x04, 0x03, 0x02, 0x01})},
};

class HiScoreFileTest : public ScratchDirTest, public ::testing::WithParamInterface<HiScoreCase> {};

TEST_P(HiScoreFileTest, LoadsAndSaves) {
    const HiScoreCase& row = GetParam();
    if (row.file) {
        WriteFileBytes(kFile, *row.file);
        DateBack(kFile);
    }
    // The best is a global that earlier tests have changed. Clearing it shows that the load sets
    // the value itself, including the 5 for a missing file.
    HiScore = 0;

    LoadHiScore();
    // Fatal, because whether the score below is a new best depends on the value loaded here.
    ASSERT_EQ(HiScore, row.loaded) << "expected the best loaded as " << row.loaded << ", got " << HiScore;

    bool saved = SaveHiScore(row.score);
    EXPECT_EQ(saved, row.saved) << "expected SaveHiScore(" << row.score << ") to return " << row.saved;
    int32_t best = row.saved ? row.score : row.loaded;
    EXPECT_EQ(HiScore, best) << "expected the best in memory " << best << ", got " << HiScore;
    std::string after = ReadFileBytes(kFile);
    std::string want = row.file_after.value_or("<missing>");
    EXPECT_EQ(after, want) << "expected the file " << HexBytes(want) << ", got " << HexBytes(after);
    EXPECT_EQ(NamesInFolder(), row.file_after ? Names({kFile}) : Names({}))
        << "expected no temporary file left";
    // Equal bytes cannot tell an untouched file from one rewritten with the same content, but the
    // old date can. A row that starts without a file has no date to check.
    if (row.file && !row.saved) {
        EXPECT_EQ(StatOf(kFile).st_mtime, 1000000000) << "expected the modification time untouched";
    }
}

INSTANTIATE_TEST_SUITE_P(Files, HiScoreFileTest, ::testing::ValuesIn(kHiScoreCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Where the file cannot be written, it keeps its bytes while the new best
// holds in memory. Mode bits alone decide, so this holds when run as root.
struct UnwritableCase {
    const char* name;
    bool file_exists;
    mode_t file_mode;
    mode_t directory_mode;
};

void PrintTo(const UnwritableCase& row, std::ostream* out) { *out << row.name; }

// The read-only file lies in a writable folder, where a rename could still replace it, so this row
// shows that the save respects the mode of the file itself. The last row has no file, and its file
// mode is not used.
const UnwritableCase kUnwritableCases[] = {
    {"ReadOnlyFile", true, 0444, 0755},
    {"UnwritableDirectory", true, 0644, 0555},
    {"UnwritableDirectoryNoFile", false, 0, 0555},
};

class UnwritableHiScoreTest : public ScratchDirTest, public ::testing::WithParamInterface<UnwritableCase> {};

TEST_P(UnwritableHiScoreTest, KeepsFileAndNewBestInMemory) {
    const UnwritableCase& row = GetParam();
    const std::string old_bytes = Bytes({0x03, 0, 0, 0});
    if (row.file_exists) {
        WriteFileBytes(kFile, old_bytes);
        ASSERT_EQ(chmod(kFile, row.file_mode), 0);
    }
    // Comes after the file is written, since a folder without write permission would keep an
    // ordinary user from creating it.
    ASSERT_EQ(chmod(".", row.directory_mode), 0);
    LoadHiScore();
    int32_t loaded = HiScore;

    // The return value speaks of the new best, not of the disk: it is true although nothing can be
    // written.
    EXPECT_TRUE(SaveHiScore(9)) << "expected a new best of 9 over " << loaded;
    EXPECT_EQ(HiScore, 9) << "expected the new best kept in memory";
    // Were the score compared with the 3 still on disk, 8 would win; the 9 in memory has to
    // decide.
    EXPECT_FALSE(SaveHiScore(8)) << "expected 8 not to beat the best of 9 held in memory";

    std::string want = row.file_exists ? old_bytes : "<missing>";
    std::string after = ReadFileBytes(kFile);
    EXPECT_EQ(after, want) << "expected the file " << HexBytes(want) << ", got " << HexBytes(after);
    EXPECT_EQ(NamesInFolder(), row.file_exists ? Names({kFile}) : Names({})) << "expected no temporary file";
}

INSTANTIATE_TEST_SUITE_P(Files, UnwritableHiScoreTest, ::testing::ValuesIn(kUnwritableCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A write that fails part-way (here: the file size limit) leaves the old file
// whole and no temporary file.
class FailedWriteTest : public ScratchDirTest, public ::testing::WithParamInterface<bool> {};

TEST_P(FailedWriteTest, LeavesOldBestAndNoTemporaryFile) {
    bool file_exists = GetParam();
    const std::string old_bytes = Bytes({0x03, 0, 0, 0});
    if (file_exists) {
        WriteFileBytes(kFile, old_bytes);
    }
    LoadHiScore();
    int32_t loaded = HiScore;

    struct rlimit old_limit {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old_limit), 0);
    // Only the soft limit is lowered. The hard limit stays, so even an unprivileged process can
    // raise the soft one again afterwards.
    struct rlimit no_growth = old_limit;
    no_growth.rlim_cur = 0;
    // Going past the size limit raises SIGXFSZ, which ends the process by default. Ignored, it
    // lets the write fail with an error that the save can handle, so this must be in place before
    // the limit is.
    auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &no_growth), 0);
    // One above the loaded best is a new best in both cases: 4 over the old file's 3, or 6 over
    // the 5 used without a file.
    bool saved = SaveHiScore(loaded + 1);
    // Undone before the first check, because the limit covers the whole process, including files
    // the test program itself may write. The signal is restored after the limit for the same
    // reason that it was ignored first.
    setrlimit(RLIMIT_FSIZE, &old_limit);
    std::signal(SIGXFSZ, old_handler);

    EXPECT_TRUE(saved) << "expected the new best reported even though the file was not written";
    EXPECT_EQ(HiScore, loaded + 1) << "expected the new best kept in memory";
    std::string want = file_exists ? old_bytes : "<missing>";
    std::string after = ReadFileBytes(kFile);
    EXPECT_EQ(after, want) << "expected the file " << HexBytes(want) << ", got " << HexBytes(after);
    EXPECT_EQ(NamesInFolder(), file_exists ? Names({kFile}) : Names({})) << "expected no temporary file";
    // Loading again drops the unsaved best from memory and brings back what the disk gives, 3 or
    // the default 5.
    LoadHiScore();
    EXPECT_EQ(HiScore, loaded) << "expected the file to read as the old best " << loaded;
}

INSTANTIATE_TEST_SUITE_P(Files, FailedWriteTest, ::testing::Values(true, false),
                         [](const auto& info) { return std::string(info.param ? "OldFile" : "NoFile"); });

class HiScoreReplaceTest : public ScratchDirTest {};

TEST_F(HiScoreReplaceTest, KeepsPermissionBitsOfOldFile) {
    WriteFileBytes(kFile, Bytes({0x03, 0, 0, 0}));
    // A mode that the usual umask of 022 would not give a new file, so the check can tell a kept
    // mode from a default one.
    ASSERT_EQ(chmod(kFile, 0640), 0);
    LoadHiScore();
    ASSERT_TRUE(SaveHiScore(4));
    // The mask removes the file type bits and keeps the permission bits with set-user-ID,
    // set-group-ID and sticky.
    mode_t mode = StatOf(kFile).st_mode & 07777;
    EXPECT_EQ(mode, 0640u) << "expected mode 0640, got 0" << std::oct << mode;
}

TEST_F(HiScoreReplaceTest, NewFileFollowsUmask) {
    // Creating with 0666 under umask 027 gives 0640, the mode expected below.
    mode_t old_mask = umask(027);
    LoadHiScore();
    bool saved = SaveHiScore(6);
    // Restored before the fatal check, which would otherwise leave the test early and pass the
    // changed umask on to later tests.
    umask(old_mask);
    ASSERT_TRUE(saved);
    mode_t mode = StatOf(kFile).st_mode & 07777;
    EXPECT_EQ(mode, 0640u) << "expected mode 0640 under umask 027, got 0" << std::oct << mode;
}

TEST_F(HiScoreReplaceTest, LinkStaysAndItsTargetIsReplaced) {
    ASSERT_EQ(mkdir("store", 0755), 0);
    WriteFileBytes("store/best.dat", Bytes({0x03, 0, 0, 0}));
    ASSERT_EQ(symlink("store/best.dat", kFile), 0);
    LoadHiScore();
    ASSERT_TRUE(SaveHiScore(4));

    struct stat link_status {};
    // lstat looks at the link itself, while stat would follow it and report the target. A save
    // that renamed its new file over the link would leave a regular file here.
    ASSERT_EQ(lstat(kFile, &link_status), 0);
    EXPECT_TRUE(S_ISLNK(link_status.st_mode)) << "expected " << kFile << " still a link";
    std::string after = ReadFileBytes("store/best.dat");
    EXPECT_EQ(after, Bytes({0x04, 0, 0, 0})) << "expected the target [04 00 00 00], got " << HexBytes(after);
    EXPECT_EQ(NamesInFolder(), Names({kFile, "store"})) << "expected no temporary file";
}

}  // namespace

namespace {

// Killing the game in the middle of its saves, again and again: each kill
// leaves the file whole, at the best reached so far or just past it, and no
// temporary file outlives the next start.
TEST_F(HiScoreReplaceTest, KillsDuringSavesLeaveAWholeFileAndNothingElse) {
    constexpr int kKills = 2000;
    WriteFileBytes(kFile, Bytes({0, 0, 0, 0}));
    // A fixed seed repeats the same delays in each run of the test, though where a kill lands
    // still depends on the scheduler.
    std::mt19937 random(12);
    int32_t best = 0;
    int leftUntilStart = 0;
    for (int round = 0; round < kKills; ++round) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        // The child saves in an endless loop, each time one above its own best, so it never
        // returns into the test framework and ends only by the kill.
        if (child == 0) {
            LoadHiScore();
            for (;;) SaveHiScore(HiScore + 1);
        }
        // Up to 3 ms, so a kill can land before the first load, in the middle of a save or between
        // two of them.
        usleep(std::uniform_int_distribution<useconds_t>(0, 3000)(random));
        kill(child, SIGKILL);
        // Waiting until the child is gone ensures that it no longer changes the folder while the
        // parent looks at it.
        waitpid(child, nullptr, 0);

        std::vector<std::string> names = NamesInFolder();
        // Counted before the load below, which sweeps leftovers away. One is taken off for the
        // hi-score file itself, so the rest are temporary files.
        leftUntilStart += static_cast<int>(names.size()) - 1;
        std::string bytes = ReadFileBytes(kFile);
        ASSERT_EQ(bytes.size(), 4u) << "kill " << round << ": expected four bytes, got " << HexBytes(bytes);
        // The parent plays the part of the next start: it reads what the killed child left and
        // clears up after it.
        LoadHiScore();
        // Equal is allowed, since a kill may come before the child has finished a single save.
        ASSERT_GE(HiScore, best) << "kill " << round << ": expected the best never to fall";
        best = HiScore;
        ASSERT_EQ(NamesInFolder(), Names({kFile}))
            << "kill " << round << ": expected the start to leave no temporary file";
    }
    std::printf("%d kills, best reached %d, %d temporary files left until the next start swept them\n",
                kKills, best, leftUntilStart);
}

// Without /proc (a container, a chroot) the unnamed temporary file cannot be
// given a name through /proc/self/fd: the save takes a named one instead.
TEST_F(HiScoreReplaceTest, SavesWithoutProc) {
    WriteFileBytes(kFile, Bytes({0x03, 0, 0, 0}));
    // The mounts are changed in a child, so the test process keeps its own /proc.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    // The mounts are made private before the tmpfs goes over /proc, as a shared mount would pass
    // it on to the parent's namespace. Looking for /proc/self confirms that it is really hidden.
    if (child == 0) {
        // A mount namespace of the child's own, where /proc is an empty folder.
        bool hidden = unshare(CLONE_NEWNS) == 0 &&
                      mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                      mount("none", "/proc", "tmpfs", 0, "size=16k") == 0 && access("/proc/self", F_OK) != 0;
        // The exit status carries the result: 2 when /proc could not be hidden, 1 when 9 was not a
        // new best, 0 when it was. _exit skips the exit handlers and buffered output that the
        // child inherited from the test program.
        if (!hidden) _exit(2);
        LoadHiScore();
        _exit(SaveHiScore(9) ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    // Checked before the other statuses, so a machine that does not allow the mounts skips the
    // test instead of failing it.
    if (WEXITSTATUS(status) == 2) GTEST_SKIP() << "cannot hide /proc here (needs root)";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "expected 9 to become the best";
    std::string after = ReadFileBytes(kFile);
    EXPECT_EQ(after, Bytes({0x09, 0, 0, 0})) << "expected the file [09 00 00 00], got " << HexBytes(after);
    EXPECT_EQ(NamesInFolder(), Names({kFile})) << "expected no temporary file left";
}

// Two copies of the game share one file; both read 10 at start, one scores
// 11 and the other 12. Whatever the order of their saves, one after the
// other or at the same moment, the file ends at 12: a save never writes a
// lower best over a higher one that another copy saved meanwhile.
TEST_F(HiScoreReplaceTest, TwoCopiesSavingNeverLowerTheBest) {
    constexpr int kRounds = 1000;
    enum Order { ElevenFirst, TwelveFirst, Together };
    int wrong = 0;
    for (int round = 0; round < kRounds; ++round) {
        WriteFileBytes(kFile, Bytes({10, 0, 0, 0}));
        // The rounds take turns: 0 saves 11 first, 1 saves 12 first, 2 lets both go together, 3
        // starts over.
        Order order = Order(round % 3);
        SavingCopies copies;
        std::string started = copies.Start();
        ASSERT_EQ(started, "") << "round " << round;
        // In order: the first copy saves and ends before the second is let go.
        int first = order == TwelveFirst ? 1 : 0;
        // Copy 0 saves 11 and copy 1 saves 12. In a Together round there is no wait between the
        // two releases, so the saves can overlap.
        copies.LetGo(first);
        if (order != Together) copies.Wait(first);
        copies.LetGo(1 - first);
        copies.Wait(first);
        copies.Wait(1 - first);
        std::string after = ReadFileBytes(kFile);
        if (after != Bytes({12, 0, 0, 0})) {
            // Only the first bad round is described in full; later ones are just counted, which
            // keeps a frequent failure from flooding the output.
            if (wrong++ == 0) {
                ADD_FAILURE() << "round " << round << " (order " << order << "): expected [0C 00 00 00], got "
                              << HexBytes(after);
            }
        }
        // A copy that gives up its save because the other was higher must clear away its temporary
        // file as well.
        ASSERT_EQ(NamesInFolder(), Names({kFile})) << "round " << round << ": expected no temporary file";
    }
    EXPECT_EQ(wrong, 0) << "expected every round to end at 12";
    std::printf("%d rounds of two saving copies, %d ended below 12\n", kRounds, wrong);
}

}  // namespace
