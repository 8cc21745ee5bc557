// Another local user, who may read the folder and the hi-score file but may
// write neither, takes whatever lock is within reach while two copies of the
// game save at once. The saves neither wait on that user nor go on without
// their lock: the file ends at the higher best in every round. Lock files
// that earlier versions left are never needed and never changed.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <ostream>
#include <string>

#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "records/file_notes.h"
#include "records/hiscore.h"
#include "tests/records/linux/saving_copies.h"
#include "tests/records/scratch_dir.h"

namespace {

const char* const kFile = "HiScore.dat";
constexpr uid_t kOtherUser = 65534;  // nobody
constexpr int kRounds = 20;
// A save that waits on nobody takes a few milliseconds; one that waits for
// the other user's lock to time out takes 2,000.
constexpr long kSlowestSaveMs = 1000;

struct ForeignHold {
    const char* name;
    // Run as the other user: true when it holds something.
    bool (*take)();
    bool canHold;  // whether the other user can hold that lock at all
};

void PrintTo(const ForeignHold& row, std::ostream* out) { *out << row.name; }

// Takes the lock of `type` that an open of `name` with `flags` allows.
bool RecordLock(const char* name, int flags, short type) {
    int fd = open(name, flags);
    struct flock lock {};
    lock.l_type = type;
    return fd >= 0 && fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

const ForeignHold kHolds[] = {
    {"FolderFlock",
     [] {
         int fd = open(".", O_RDONLY | O_DIRECTORY);
         return fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) == 0;
     },
     true},
    {"ReadLockOnTheFile", [] { return RecordLock(kFile, O_RDONLY, F_RDLCK); }, true},
    {"WriteLockOnTheFile", [] { return RecordLock(kFile, O_WRONLY, F_WRLCK); }, false},
};

// The other user: takes its lock, says whether it holds one, and keeps it
// until it is killed.
pid_t StartOtherUser(const ForeignHold& row, bool* holds) {
    int said[2];
    if (pipe(said) != 0) return -1;
    pid_t child = fork();
    if (child == 0) {
        close(said[0]);
        if (setgroups(0, nullptr) != 0 || setresgid(kOtherUser, kOtherUser, kOtherUser) != 0 ||
            setresuid(kOtherUser, kOtherUser, kOtherUser) != 0) {
            _exit(2);
        }
        // Ends with the test, whatever becomes of it.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() == 1) _exit(2);
        char held = row.take() ? 'h' : 'n';
        if (write(said[1], &held, 1) != 1) _exit(2);
        for (;;) pause();
    }
    close(said[1]);
    char held = 0;
    bool told = read(said[0], &held, 1) == 1;
    close(said[0]);
    *holds = held == 'h';
    return told ? child : -1;
}

// What one saving copy says: how long its save took, and whether a note
// spoke of the lock.
struct SaveReport {
    long millis = 0;
    char lockNote = 'n';
};

std::string notes;

class ForeignLockTest : public ScratchDirTest, public ::testing::WithParamInterface<ForeignHold> {};

TEST_P(ForeignLockTest, SavesNeitherWaitNorLowerTheBest) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
    const ForeignHold& row = GetParam();
    int lower = 0, held = 0;
    long slowest = 0;
    for (int round = 0; round < kRounds; ++round) {
        WriteFileBytes(kFile, std::string("\x0a\0\0\0", 4));
        bool holds = false;
        pid_t other = StartOtherUser(row, &holds);
        ASSERT_GT(other, 0) << "expected the other user's process to start";
        held += holds;
        int reports[2];
        ASSERT_EQ(pipe(reports), 0);
        SavingCopies copies(nullptr, [&](int, int best) {
            notes.clear();  // what earlier tests noted stays with them
            SetFileNoteSink([](const char* line) { notes += line; });
            auto start = std::chrono::steady_clock::now();
            SaveHiScore(best);
            SaveReport report;
            report.millis = std::chrono::duration_cast<std::chrono::milliseconds>(
                                std::chrono::steady_clock::now() - start)
                                .count();
            report.lockNote = notes.find("lock") != std::string::npos ? 'y' : 'n';
            return write(reports[1], &report, sizeof report) == sizeof report ? 0 : 2;
        });
        std::string started = copies.Start();
        ASSERT_EQ(started, "") << "round " << round;
        copies.LetBothGo();
        for (int copy = 0; copy < 2; ++copy) {
            int status = copies.Wait(copy);
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
                << "round " << round << ": copy " << copy << " expected to save and report, status "
                << status;
            SaveReport report;
            ASSERT_EQ(read(reports[0], &report, sizeof report), static_cast<ssize_t>(sizeof report));
            EXPECT_EQ(report.lockNote, 'n') << "round " << round << ": expected no note about the lock";
            slowest = std::max(slowest, report.millis);
        }
        kill(other, SIGKILL);
        waitpid(other, nullptr, 0);
        close(reports[0]);
        close(reports[1]);
        if (ScratchDirTest::ReadFileBytes(kFile) != std::string("\x0c\0\0\0", 4)) ++lower;
    }
    std::printf("%s: the other user held a lock in %d of %d rounds; %d ended below 12; slowest save %ld ms\n",
                row.name, held, kRounds, lower, slowest);
    EXPECT_EQ(held > 0, row.canHold) << "expected the other user " << (row.canHold ? "to" : "never to")
                                     << " hold that lock";
    EXPECT_EQ(lower, 0) << "expected every round to end at 12";
    EXPECT_LT(slowest, kSlowestSaveMs) << "expected no save to wait on the other user";
}

INSTANTIATE_TEST_SUITE_P(Holds, ForeignLockTest, ::testing::ValuesIn(kHolds),
                         [](const auto& info) { return std::string(info.param.name); });

struct OldLockFile {
    const char* name;
    void (*plant)();
    bool gone;  // removed by the save
    mode_t modeAfter;
};

void PrintTo(const OldLockFile& row, std::ostream* out) { *out << row.name; }

const char* const kOldLock = ".HiScore.dat.lock";

void PlantOldLock(mode_t mode, uid_t owner) {
    ASSERT_TRUE(test_support::ScratchDir::Write(kOldLock, ""));
    ASSERT_EQ(chmod(kOldLock, mode), 0);
    ASSERT_EQ(chown(kOldLock, owner, owner), 0);
}

// A lock file that an earlier version left, or one that someone planted in
// its place: the save needs none. The player's own goes (its write-only mode
// stopped backups of the folder); anyone else's, and the player's notes
// planted there as a hard link, stay as they are.
const OldLockFile kOldLockFiles[] = {
    {"PlayersOwn", [] { PlantOldLock(0200, 0); }, true, 0},
    {"AnotherUsers", [] { PlantOldLock(0222, kOtherUser); }, false, 0222},
    {"HardLinkToPlayersNotes",
     [] {
         ASSERT_TRUE(test_support::ScratchDir::Write("notes.txt", "my notes\n"));
         ASSERT_EQ(chmod("notes.txt", 0664), 0);
         ASSERT_EQ(link("notes.txt", kOldLock), 0);
     },
     false, 0664},
};

class OldLockFileTest : public ScratchDirTest, public ::testing::WithParamInterface<OldLockFile> {};

TEST_P(OldLockFileTest, IsNeitherNeededNorChanged) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
    const OldLockFile& row = GetParam();
    WriteFileBytes(kFile, std::string("\x03\0\0\0", 4));
    row.plant();
    if (HasFatalFailure()) return;
    notes.clear();
    SetFileNoteSink([](const char* line) { notes += std::string(line) + "\n"; });
    LoadHiScore();
    SaveHiScore(9);
    SetFileNoteSink(nullptr);
    std::string after = ScratchDirTest::ReadFileBytes(kFile);
    EXPECT_EQ(after, std::string("\x09\0\0\0", 4)) << "file " << HexBytes(after) << ", notes: " << notes;
    struct stat lock {};
    bool there = lstat(kOldLock, &lock) == 0;
    EXPECT_EQ(there, !row.gone) << "expected the old lock file " << (row.gone ? "removed" : "kept");
    if (there) {
        EXPECT_EQ(lock.st_mode & 07777, row.modeAfter)
            << "expected mode 0" << std::oct << row.modeAfter << ", got 0" << (lock.st_mode & 07777);
    }
    if (std::string(row.name) == "HardLinkToPlayersNotes") {
        EXPECT_EQ(ScratchDirTest::ReadFileBytes("notes.txt"), "my notes\n");
    }
}

INSTANTIATE_TEST_SUITE_P(Files, OldLockFileTest, ::testing::ValuesIn(kOldLockFiles),
                         [](const auto& info) { return std::string(info.param.name); });

// A copy that holds the lock and does not let go (stopped in a debugger, or
// on a hung disk): after two seconds the save keeps the old file rather than
// save without the lock, and says so; the new best holds in memory.
TEST_F(ScratchDirTest, LockHeldTooLongKeepsTheOldFile) {
    WriteFileBytes(kFile, std::string("\x04\0\0\0", 4));
    LoadHiScore();
    int held = open(kFile, O_WRONLY);
    struct flock lock {};
    lock.l_type = F_WRLCK;
    ASSERT_TRUE(held >= 0 && fcntl(held, F_OFD_SETLK, &lock) == 0)
        << "expected to take the lock as another copy";
    notes.clear();
    SetFileNoteSink([](const char* line) { notes += std::string(line) + "\n"; });
    EXPECT_TRUE(SaveHiScore(9));
    SetFileNoteSink(nullptr);
    close(held);
    EXPECT_EQ(HiScore, 9);
    std::string after = ScratchDirTest::ReadFileBytes(kFile);
    EXPECT_EQ(after, std::string("\x04\0\0\0", 4)) << "expected the old file kept, got " << HexBytes(after);
    EXPECT_NE(notes.find("not saved: another save held the lock"), std::string::npos) << "notes: " << notes;
}

// Root played once in the player's folder and left its file there. Copies
// of the player's (and root's own) then save at the same moment: whoever
// puts a copy in the place of root's file, and whoever locks what, the file
// ends at the higher best.
struct TakeOverRace {
    const char* name;
    uid_t savers[2];  // who saves 11 and who saves 12
};

void PrintTo(const TakeOverRace& row, std::ostream* out) { *out << row.name; }

const TakeOverRace kTakeOverRaces[] = {
    {"TwoPlayerCopies", {kOtherUser, kOtherUser}},
    {"PlayerElevenRootTwelve", {kOtherUser, 0}},
    {"RootElevenPlayerTwelve", {0, kOtherUser}},
};

class TakeOverRaceTest : public ScratchDirTest, public ::testing::WithParamInterface<TakeOverRace> {};

TEST_P(TakeOverRaceTest, NeverLowersTheBest) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
    const TakeOverRace& row = GetParam();
    constexpr int kRaces = 200;
    ASSERT_EQ(chown(".", kOtherUser, kOtherUser), 0);
    int lower = 0;
    for (int round = 0; round < kRaces; ++round) {
        unlink(kFile);
        WriteFileBytes(kFile, std::string("\x0a\0\0\0", 4));  // root's, 0644
        SavingCopies copies([&](int copy) {
            uid_t user = row.savers[copy];
            return user == 0 || (setgroups(0, nullptr) == 0 && setresgid(user, user, user) == 0 &&
                                 setresuid(user, user, user) == 0);
        });
        std::string started = copies.Start();
        ASSERT_EQ(started, "") << "round " << round;
        copies.LetBothGo();
        for (int copy = 0; copy < 2; ++copy) {
            int status = copies.Wait(copy);
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
                << "round " << round << ": status " << status;
        }
        std::string after = ScratchDirTest::ReadFileBytes(kFile);
        if (after != std::string("\x0c\0\0\0", 4) && lower++ == 0) {
            ADD_FAILURE() << "round " << round << ": expected [0C 00 00 00], got " << HexBytes(after)
                          << "; the copy saving 11 noted: " << copies.Notes(0)
                          << "; the copy saving 12 noted: " << copies.Notes(1);
        }
        for (const std::string& name : DirectoryNames()) {
            ASSERT_EQ(name, kFile) << "round " << round << ": expected no other file left";
        }
    }
    std::printf("%s: %d of %d races ended below 12\n", row.name, lower, kRaces);
    EXPECT_EQ(lower, 0) << "expected every race to end at 12";
}

INSTANTIATE_TEST_SUITE_P(Savers, TakeOverRaceTest, ::testing::ValuesIn(kTakeOverRaces),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
