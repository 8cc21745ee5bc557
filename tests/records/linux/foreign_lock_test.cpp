// Another local user, who may read the folder and the hi-score file but may
// write neither, takes whatever lock is within reach while two copies of the
// game save at once. The saves neither wait on that user nor go on without
// their lock: the file ends at the higher best in every round.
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
    {"LockFileIfItCan",
     [] {
         return RecordLock(".HiScore.dat.lock", O_RDONLY, F_RDLCK) ||
                RecordLock(".HiScore.dat.lock", O_WRONLY, F_WRLCK);
     },
     false},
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
    // One save before the rounds, so that whatever lock file the save uses exists.
    WriteFileBytes(kFile, std::string("\x01\0\0\0", 4));
    LoadHiScore();
    ASSERT_TRUE(SaveHiScore(2));
    int lower = 0, held = 0;
    long slowest = 0;
    for (int round = 0; round < kRounds; ++round) {
        WriteFileBytes(kFile, std::string("\x0a\0\0\0", 4));
        bool holds = false;
        pid_t other = StartOtherUser(row, &holds);
        ASSERT_GT(other, 0) << "expected the other user's process to start";
        held += holds;
        int loaded[2], reports[2], go[2];
        ASSERT_EQ(pipe(loaded), 0);
        ASSERT_EQ(pipe(reports), 0);
        ASSERT_EQ(pipe(go), 0);
        pid_t copies[2];
        for (int copy = 0; copy < 2; ++copy) {
            copies[copy] = fork();
            ASSERT_GE(copies[copy], 0);
            if (copies[copy] == 0) {
                alarm(10);  // a copy left waiting ends
                LoadHiScore();
                char byte = HiScore == 10 ? 'y' : 'n';
                if (write(loaded[1], &byte, 1) != 1 || read(go[0], &byte, 1) != 1) _exit(2);
                SetFileNoteSink([](const char* line) { notes += line; });
                auto start = std::chrono::steady_clock::now();
                SaveHiScore(11 + copy);
                SaveReport report;
                report.millis = std::chrono::duration_cast<std::chrono::milliseconds>(
                                    std::chrono::steady_clock::now() - start)
                                    .count();
                report.lockNote = notes.find("lock") != std::string::npos ? 'y' : 'n';
                _exit(write(reports[1], &report, sizeof report) == sizeof report ? 0 : 2);
            }
        }
        char seen[2] = {};
        ASSERT_EQ(read(loaded[0], seen, 1), 1);
        ASSERT_EQ(read(loaded[0], seen + 1, 1), 1);
        ASSERT_TRUE(seen[0] == 'y' && seen[1] == 'y')
            << "round " << round << ": expected both copies to load 10";
        ASSERT_EQ(write(go[1], "gg", 2), 2);  // both at once
        for (int copy = 0; copy < 2; ++copy) {
            int status = 0;
            waitpid(copies[copy], &status, 0);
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
        for (int fd : {loaded[0], loaded[1], reports[0], reports[1], go[0], go[1]}) close(fd);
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

struct LockFileCase {
    const char* name;
    mode_t fileMode;  // of HiScore.dat, 0 for none
    mode_t oldLock;   // a lock file left before, 0 for none
    uid_t oldLockOwner;
    bool saved;
    mode_t lockAfter;  // the lock file's mode after the save
};

void PrintTo(const LockFileCase& row, std::ostream* out) { *out << row.name; }

// The lock file has the hi-score file's write bits and no read bit; one of
// another user's, who could give it any bits, is refused.
const LockFileCase kLockFiles[] = {
    {"NoFileYet", 0, 0, 0, true, 0200},  // the umask 022 of the test
    {"ReadableFile", 0644, 0, 0, true, 0200},
    {"GroupWritableFile", 0664, 0, 0, true, 0220},
    {"WorldWritableFile", 0666, 0, 0, true, 0222},
    {"OwnReadableLockMended", 0644, 0644, 0, true, 0200},
    {"OtherUsersLockRefused", 0666, 0222, kOtherUser, false, 0222},
};

class LockFileTest : public ScratchDirTest, public ::testing::WithParamInterface<LockFileCase> {};

TEST_P(LockFileTest, HasOnlyTheWriteBitsOfTheFile) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
    const LockFileCase& row = GetParam();
    mode_t oldMask = umask(022);
    if (row.fileMode != 0) {
        WriteFileBytes(kFile, std::string("\x03\0\0\0", 4));
        ASSERT_EQ(chmod(kFile, row.fileMode), 0);
    }
    if (row.oldLock != 0) {
        WriteFileBytes(".HiScore.dat.lock", "");
        ASSERT_EQ(chmod(".HiScore.dat.lock", row.oldLock), 0);
        ASSERT_EQ(chown(".HiScore.dat.lock", row.oldLockOwner, row.oldLockOwner), 0);
    }
    notes.clear();
    SetFileNoteSink([](const char* line) { notes += std::string(line) + "\n"; });
    LoadHiScore();
    SaveHiScore(9);
    SetFileNoteSink(nullptr);
    umask(oldMask);
    std::string after = ScratchDirTest::ReadFileBytes(kFile);
    EXPECT_EQ(after == std::string("\x09\0\0\0", 4), row.saved)
        << "file " << HexBytes(after) << ", notes: " << notes;
    struct stat lock {};
    ASSERT_EQ(stat(".HiScore.dat.lock", &lock), 0) << "expected the lock file";
    EXPECT_EQ(lock.st_mode & 07777, row.lockAfter)
        << "expected mode 0" << std::oct << row.lockAfter << ", got 0" << (lock.st_mode & 07777);
}

// A copy that holds the lock and does not let go (stopped in a debugger, or
// on a hung disk): after two seconds the save keeps the old file rather than
// save without the lock, and says so; the new best holds in memory.
TEST_F(ScratchDirTest, LockHeldTooLongKeepsTheOldFile) {
    WriteFileBytes(kFile, std::string("\x03\0\0\0", 4));
    LoadHiScore();
    ASSERT_TRUE(SaveHiScore(4));  // makes the lock file
    int held = open(".HiScore.dat.lock", O_WRONLY);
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

INSTANTIATE_TEST_SUITE_P(Modes, LockFileTest, ::testing::ValuesIn(kLockFiles),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
