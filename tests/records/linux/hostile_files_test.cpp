// Traps built in a scratch folder around the two files: FIFOs, devices,
// directories, links planted by another user, unreadable and shared files.
// The game's part (load, then one save) runs in a child process as the
// player, who is `nobody` when the tests run as root, so that a second user
// (uid 1, the planter) and root's links can both be tried. The child is
// stopped after a few seconds: a trap that makes it wait fails its row.
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include "records/file_notes.h"
#include "records/hiscore.h"
#include "records/settings.h"
#include "tests/records/scratch_dir.h"

namespace {

constexpr uid_t kPlanter = 1;  // another user, who plants the traps
constexpr gid_t kSharedGroup = 4242;

bool AsRoot() { return geteuid() == 0; }
uid_t Player() { return AsRoot() ? 65534 : geteuid(); }
uid_t Planter();
gid_t PlayerGroup() { return AsRoot() ? 65534 : getegid(); }

void Plant(const char* name, const std::string& bytes, uid_t owner, mode_t mode) {
    ASSERT_TRUE(test_support::ScratchDir::Write(name, bytes)) << "expected to write " << name;
    ASSERT_EQ(chmod(name, mode), 0);
    if (AsRoot()) {
        ASSERT_EQ(lchown(name, owner, owner == Player() ? PlayerGroup() : owner), 0);
    }
}

void Link(const char* to, const char* name, uid_t owner) {
    ASSERT_EQ(symlink(to, name), 0) << "expected to link " << name;
    if (AsRoot()) {
        ASSERT_EQ(lchown(name, owner, owner), 0);
    }
}

// What a name is, as the assertion messages show it.
std::string Describe(const char* name) {
    struct stat status {};
    if (lstat(name, &status) != 0) return "missing";
    if (S_ISLNK(status.st_mode)) return "link";
    if (S_ISFIFO(status.st_mode)) return "fifo";
    if (S_ISCHR(status.st_mode)) return "device";
    if (S_ISDIR(status.st_mode)) return "directory";
    chmod(name, status.st_mode | 0400);  // an unreadable file's bytes are read all the same
    return "file " + HexBytes(test_support::ScratchDir::Read(name));
}

enum class Action { LoadSettings, PlayOnce };

struct Trap {
    const char* name;
    bool needsSecondUser;
    std::function<void()> plant;
    Action action;
    int32_t loaded;    // HiScore after LoadHiScore; the result of LoadSettings
    int32_t score;     // offered to SaveHiScore
    const char* note;  // a piece of the note that says why, or "" for none
    std::vector<std::pair<const char*, std::string>> after;  // name and what it must be
    uid_t (*ownerAfter)() = nullptr;                         // of HiScore.dat, where it matters
};

void PrintTo(const Trap& row, std::ostream* out) { *out << row.name; }

const std::string k03 = std::string("\x03\0\0\0", 4);

const Trap kTraps[] = {
    {"SettingsFifo",
     false,
     [] { ASSERT_EQ(mkfifo("mashmeter.ini", 0666), 0); },
     Action::LoadSettings,
     -1,
     0,
     "mashmeter.ini: not read: it is not a regular file",
     {{"mashmeter.ini", "fifo"}}},
    {"SettingsDirectory",
     false,
     [] { ASSERT_EQ(mkdir("mashmeter.ini", 0777), 0); },
     Action::LoadSettings,
     -1,
     0,
     "mashmeter.ini: not read: it is not a regular file",
     {{"mashmeter.ini", "directory"}}},
    {"SettingsMissing",
     false,
     [] {},
     Action::LoadSettings,
     -1,
     0,
     "mashmeter.ini: cannot open it: No such file",
     {}},
    {"HiScoreFifo",
     false,
     [] { ASSERT_EQ(mkfifo("HiScore.dat", 0666), 0); },
     Action::PlayOnce,
     5,
     6,
     "not a regular file",
     {{"HiScore.dat", "fifo"}}},
    {"HiScoreDirectory",
     false,
     [] { ASSERT_EQ(mkdir("HiScore.dat", 0777), 0); },
     Action::PlayOnce,
     5,
     6,
     "not a regular file",
     {{"HiScore.dat", "directory"}}},
    // A device of the scratch folder's own stands in for /dev/zero.
    {"LinkToDevice",
     false,
     [] {
         if (AsRoot()) {
             ASSERT_EQ(mknod("zero", S_IFCHR | 0666, makedev(1, 5)), 0);
             Link("zero", "HiScore.dat", 0);
         } else {
             Link("/dev/zero", "HiScore.dat", Player());
         }
     },
     Action::PlayOnce,
     5,
     6,
     "is not a regular file",
     {{"HiScore.dat", "link"}}},
    {"DanglingLink",
     false,
     [] { Link("gone.dat", "HiScore.dat", Player()); },
     Action::PlayOnce,
     5,
     6,
     "leads nowhere",
     {{"HiScore.dat", "link"}, {"gone.dat", "missing"}}},
    {"ForeignLinkToPlayersFile",
     true,
     [] {
         Plant("best.dat", k03, Player(), 0644);
         Link("best.dat", "HiScore.dat", kPlanter);
     },
     Action::PlayOnce,
     5,
     9,
     "the link HiScore.dat belongs to another user",
     {{"HiScore.dat", "link"}, {"best.dat", "file [03 00 00 00]"}}},
    {"RootsLinkToPlayersFile",
     true,
     [] {
         Plant("best.dat", k03, Player(), 0644);
         Link("best.dat", "HiScore.dat", 0);
     },
     Action::PlayOnce,
     3,
     9,
     "",
     {{"HiScore.dat", "link"}, {"best.dat", "file [09 00 00 00]"}}},
    {"ForeignLinkInChain",
     true,
     [] {
         Plant("best.dat", k03, Player(), 0644);
         Link("best.dat", "middle.dat", kPlanter);
         Link("middle.dat", "HiScore.dat", Player());
     },
     Action::PlayOnce,
     5,
     9,
     "the link ./middle.dat belongs to another user",
     {{"best.dat", "file [03 00 00 00]"}}},
    // Unreadable but writable: read as missing, written over as an open for
    // writing would.
    {"UnreadableWritable",
     false,
     [] { Plant("HiScore.dat", k03, Player(), 0200); },
     Action::PlayOnce,
     5,
     6,
     "HiScore.dat: not read: Permission denied",
     {{"HiScore.dat", "file [06 00 00 00]"}}},
    {"ReadOnlyFile",
     false,
     [] { Plant("HiScore.dat", k03, Player(), 0444); },
     Action::PlayOnce,
     3,
     9,
     "not saved: the file is read-only",
     {{"HiScore.dat", "file [03 00 00 00]"}}},
    // Root played once in the player's folder: its file, which the player
    // may not write but may replace, is replaced by one of the player's.
    {"RootsFileInPlayersFolder",
     true,
     [] { Plant("HiScore.dat", k03, 0, 0644); },
     Action::PlayOnce,
     3,
     9,
     "",
     {{"HiScore.dat", "file [09 00 00 00]"}},
     Player},
    {"RootsUnreadableFile",
     true,
     [] { Plant("HiScore.dat", k03, 0, 0600); },
     Action::PlayOnce,
     5,
     9,
     "HiScore.dat: not read: Permission denied",
     {{"HiScore.dat", "file [09 00 00 00]"}},
     Player},
    // In a sticky folder only a file's owner may replace it.
    {"AnotherUsersFileInStickyFolder",
     true,
     [] {
         Plant("HiScore.dat", k03, kPlanter, 0644);
         ASSERT_EQ(chmod(".", 01777), 0);
     },
     Action::PlayOnce,
     3,
     9,
     "not saved: cannot put a copy in the place of a file it cannot lock",
     {{"HiScore.dat", "file [03 00 00 00]"}},
     Planter},
    // A snapshot of the folder made with hard links keeps its old best.
    {"HardLinkedElsewhere",
     false,
     [] {
         Plant("HiScore.dat", k03, Player(), 0644);
         ASSERT_EQ(link("HiScore.dat", "snapshot.dat"), 0);
     },
     Action::PlayOnce,
     3,
     9,
     "",
     {{"HiScore.dat", "file [09 00 00 00]"}, {"snapshot.dat", "file [03 00 00 00]"}},
     Player},
};

struct Outcome {
    bool finished = false;
    int32_t loaded = 0;
    bool saved = false;
    std::string notes;
};

std::string notesSeen;

// Runs the row's action in a child as the player; what came back.
Outcome RunAsPlayer(const Trap& row, const std::vector<gid_t>& groups = {}) {
    int results[2];
    if (pipe(results) != 0) return {};
    pid_t child = fork();
    if (child == 0) {
        close(results[0]);
        alarm(5);  // a wait on a trap ends here, and shows as an unfinished row
        if (AsRoot() && (setgroups(groups.size(), groups.data()) != 0 || setgid(PlayerGroup()) != 0 ||
                         setuid(Player()) != 0)) {
            _exit(3);
        }
        SetFileNoteSink([](const char* line) { notesSeen += std::string(line) + "\n"; });
        int32_t loaded = 0;
        bool saved = false;
        if (row.action == Action::LoadSettings) {
            loaded = LoadSettings();
        } else {
            LoadHiScore();
            loaded = HiScore;
            saved = SaveHiScore(row.score);
        }
        std::string report = std::to_string(loaded) + " " + (saved ? "1" : "0") + "\n" + notesSeen;
        if (write(results[1], report.data(), report.size()) < 0) _exit(4);
        _exit(0);
    }
    close(results[1]);
    std::string report;
    char buffer[512];
    for (ssize_t got; (got = read(results[0], buffer, sizeof buffer)) > 0;)
        report.append(buffer, size_t(got));
    close(results[0]);
    int status = 0;
    waitpid(child, &status, 0);
    Outcome outcome;
    outcome.finished = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (outcome.finished) {
        outcome.loaded = std::stoi(report);
        outcome.saved = report[report.find(' ') + 1] == '1';
        outcome.notes = report.substr(report.find('\n') + 1);
    }
    return outcome;
}

class HostileFilesTest : public ScratchDirTest, public ::testing::WithParamInterface<Trap> {
protected:
    void SetUp() override {
        ScratchDirTest::SetUp();
        // A folder that both users can write, as a shared one.
        ASSERT_EQ(chmod(".", 0777), 0);
    }
};

TEST_P(HostileFilesTest, NoWaitNoWriteThroughATrap) {
    const Trap& row = GetParam();
    if (row.needsSecondUser && !AsRoot()) GTEST_SKIP() << "needs root to plant as a second user";
    row.plant();
    if (HasFatalFailure()) return;

    Outcome outcome = RunAsPlayer(row);
    ASSERT_TRUE(outcome.finished) << "expected the load and save to end at once, they waited or failed";
    EXPECT_EQ(outcome.loaded, row.loaded)
        << "expected " << (row.action == Action::PlayOnce ? "the best loaded as " : "LoadSettings to return ")
        << row.loaded << ", got " << outcome.loaded;
    if (row.action == Action::PlayOnce) {
        EXPECT_TRUE(outcome.saved) << "expected " << row.score << " to become the best in memory";
    }
    if (row.note[0] == '\0') {
        EXPECT_EQ(outcome.notes, "") << "expected no note";
    } else {
        EXPECT_NE(outcome.notes.find(row.note), std::string::npos)
            << "expected a note with \"" << row.note << "\", got: " << outcome.notes;
    }
    for (const auto& [name, want] : row.after) {
        EXPECT_EQ(Describe(name), want) << "expected " << name << " to be " << want;
    }
    struct stat status {};
    if (row.ownerAfter != nullptr && lstat("HiScore.dat", &status) == 0) {
        EXPECT_EQ(status.st_uid, row.ownerAfter())
            << "expected HiScore.dat to belong to " << row.ownerAfter();
    }
    for (const std::string& name : DirectoryNames()) {
        EXPECT_EQ(name.find("HiScore.dat."), std::string::npos) << "expected no temporary file, got " << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Traps, HostileFilesTest, ::testing::ValuesIn(kTraps),
                         [](const auto& info) { return std::string(info.param.name); });

// Files beside "HiScore.dat" that are not the game's own temporary files:
// the player's backups, another user's files, even a file of another user
// (or a larger one) at a temporary file's name. Each survives a load and a
// save byte for byte; only a leftover of the game's own goes, also when it
// lies beside the target of a link.
struct Neighbour {
    const char* name;
    const char* path;  // of the neighbour file
    uid_t (*owner)();
    std::string bytes;
    bool linked;  // "HiScore.dat" is a link to store/best.dat
    bool swept;   // a leftover of the game's that the start removes
};

void PrintTo(const Neighbour& row, std::ostream* out) { *out << row.name; }

uid_t Planter() { return kPlanter; }
const std::string k02 = std::string("\x02\0\0\0", 4);
const char* const kTemporaryShape = ".HiScore.dat.Ab3dEf7h.tmp";

const Neighbour kNeighbours[] = {
    {"PlayersBackup", "HiScore.dat.backup", Player, k02, false, false},
    {"PlayersBefore", "HiScore.dat.before", Player, k02, false, false},
    {"PlayersDated", "HiScore.dat.2026_1", Player, k02, false, false},
    {"PlayersBak", "HiScore.dat.bak", Player, k02, false, false},
    {"PlayersLikeOldTemporary", "HiScore.dat.a1B2c3", Player, k02, false, false},
    {"AnotherUsersFile", "HiScore.dat.shared", Planter, k02, false, false},
    {"AnotherUsersFileAtTemporaryName", kTemporaryShape, Planter, k02, false, false},
    {"PlayersLargerFileAtTemporaryName", kTemporaryShape, Player, "five!", false, false},
    {"PlayersBackupBesideLinkTarget", "store/HiScore.dat.backup", Player, k02, true, false},
    {"LeftoverTemporary", kTemporaryShape, Player, k02, false, true},
    {"LeftoverTemporaryBesideLinkTarget", "store/.HiScore.dat.Ab3dEf7h.tmp", Player, k02, true, true},
};

class NeighbourFilesTest : public ScratchDirTest, public ::testing::WithParamInterface<Neighbour> {
protected:
    void SetUp() override {
        ScratchDirTest::SetUp();
        ASSERT_EQ(chmod(".", 0777), 0);
        ASSERT_EQ(mkdir("store", 0777), 0);
        ASSERT_EQ(chmod("store", 0777), 0);
    }
};

TEST_P(NeighbourFilesTest, OnlyTheGamesOwnLeftoversGo) {
    const Neighbour& row = GetParam();
    if (row.owner() != Player() && !AsRoot()) GTEST_SKIP() << "needs root to plant as a second user";
    const char* best = row.linked ? "store/best.dat" : "HiScore.dat";
    Plant(best, k03, Player(), 0644);
    if (row.linked) Link("store/best.dat", "HiScore.dat", Player());
    Plant(row.path, row.bytes, row.owner(), 0644);
    if (HasFatalFailure()) return;
    std::string before = Describe(row.path);

    // The start's load sweeps; the save writes beside the file and sweeps too.
    Trap play{"", false, {}, Action::PlayOnce, 0, 9, "", {}};
    Outcome outcome = RunAsPlayer(play);
    ASSERT_TRUE(outcome.finished) << "expected the load and save to end at once";
    EXPECT_EQ(outcome.loaded, 3) << "expected the best loaded as 3";
    EXPECT_EQ(outcome.notes, "") << "expected no note";
    EXPECT_EQ(Describe(best), "file [09 00 00 00]") << "expected the new best saved in " << best;
    std::string want = row.swept ? "missing" : before;
    EXPECT_EQ(Describe(row.path), want) << "expected " << row.path << " to be " << want;
}

INSTANTIATE_TEST_SUITE_P(Neighbours, NeighbourFilesTest, ::testing::ValuesIn(kNeighbours),
                         [](const auto& info) { return std::string(info.param.name); });

// A folder shared by a group: the first member's save keeps the group (the
// owner cannot be kept without root), so another member can save later.
TEST_F(ScratchDirTest, SharedGroupFolderKeepsTheGroup) {
    if (!AsRoot()) GTEST_SKIP() << "needs root to play as two members of a group";
    ASSERT_EQ(chown(".", kPlanter, kSharedGroup), 0);
    Plant("HiScore.dat", k03, kPlanter, 0664);
    ASSERT_EQ(chown("HiScore.dat", kPlanter, kSharedGroup), 0);
    // A plain folder, not setgid: the group of the file is the save's own doing.
    ASSERT_EQ(chmod(".", 0775), 0);

    Trap play{"", false, {}, Action::PlayOnce, 0, 9, "", {}};
    Outcome first = RunAsPlayer(play, {kSharedGroup});
    ASSERT_TRUE(first.finished);
    EXPECT_EQ(first.notes, "") << "expected the member's save to work";
    struct stat status {};
    ASSERT_EQ(stat("HiScore.dat", &status), 0);
    EXPECT_EQ(status.st_gid, kSharedGroup) << "expected the group kept";
    EXPECT_EQ(status.st_mode & 0777, 0664u) << "expected the mode kept";
    EXPECT_EQ(Describe("HiScore.dat"), "file [09 00 00 00]");

    // The other member: the planter, in the same group.
    pid_t child = fork();
    if (child == 0) {
        gid_t group = kSharedGroup;
        if (setgroups(1, &group) != 0 || setgid(kSharedGroup) != 0 || setuid(kPlanter) != 0) _exit(3);
        LoadHiScore();
        SaveHiScore(HiScore + 1);
        _exit(0);
    }
    int wait_status = 0;
    waitpid(child, &wait_status, 0);
    EXPECT_EQ(Describe("HiScore.dat"), "file [0A 00 00 00]")
        << "expected the other member's save of 10 to work";

    // The first member again, over the file the other one's save made.
    Trap again{"", false, {}, Action::PlayOnce, 10, 11, "", {}};
    Outcome third = RunAsPlayer(again, {kSharedGroup});
    ASSERT_TRUE(third.finished);
    EXPECT_EQ(third.notes, "") << "expected the member's second save to work";
    EXPECT_EQ(Describe("HiScore.dat"), "file [0B 00 00 00]");
}

}  // namespace
