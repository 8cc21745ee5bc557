// The hi-score file on Windows: what each file loads, what a save leaves on
// disk, and the read-only marks that keep a file's bytes.
#include <gtest/gtest.h>

#include <windows.h>

#include <initializer_list>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "records/file_notes.h"
#include "records/hiscore.h"
#include "records/hiscore_file.h"
#include "tests/records/scratch_dir.h"

namespace {

const char* const kFile = "HiScore.dat";

// Built from a list because a string made from a char literal would end at the first zero byte.
std::string Bytes(std::initializer_list<unsigned char> bytes) {
    return std::string(bytes.begin(), bytes.end());
}

struct HiScoreCase {
    const char* name;
    std::optional<std::string> file;  // nullopt: no hi-score file
    int32_t loaded;
    int32_t score;
    std::optional<std::string> fileAfter;
};

void PrintTo(const HiScoreCase& row, std::ostream* out) { *out << row.name; }

// No file loads as 5, so a score of 5 is no new best and creates nothing, while 6 writes a file.
// The bytes are a little-endian signed 32-bit number: 300 is 0x012C, stored as 2C 01 00 00. A
// short file such as 0A 00 reads as 10, bytes past the fourth are ignored, and a new best leaves
// exactly four.
const HiScoreCase kCases[] = {
    {"MissingScoreFive", std::nullopt, 5, 5, std::nullopt},
    {"MissingScoreSix", std::nullopt, 5, 6, Bytes({0x06, 0, 0, 0})},
    {"SevenLowerScore", Bytes({0x07, 0, 0, 0}), 7, 3, Bytes({0x07, 0, 0, 0})},
    {"SevenHigherScore", Bytes({0x07, 0, 0, 0}), 7, 8, Bytes({0x08, 0, 0, 0})},
    {"MinusOneScoreZero", Bytes({0xFF, 0xFF, 0xFF, 0xFF}), -1, 0, Bytes({0, 0, 0, 0})},
    {"TwoBytes", Bytes({0x0A, 0x00}), 10, 11, Bytes({0x0B, 0, 0, 0})},
    {"SixBytes", Bytes({0x0C, 0, 0, 0, 0xAA, 0xBB}), 12, 300, Bytes({0x2C, 0x01, 0, 0})},
    {"LittleEndian", Bytes({0x00, 0x01, 0x00, 0x00}), 256, 0x01020304, Bytes({0x04, 0x03, 0x02, 0x01})},
};

class HiScoreFileTest : public ScratchDirTest, public ::testing::WithParamInterface<HiScoreCase> {};

TEST_P(HiScoreFileTest, LoadsAndSaves) {
    const HiScoreCase& row = GetParam();
    if (row.file) WriteFileBytes(kFile, *row.file);
    // No row expects 0 to be loaded, so a load that leaves HiScore alone fails.
    HiScore = 0;

    LoadHiScore();
    ASSERT_EQ(HiScore, row.loaded) << "expected the best loaded as " << row.loaded << ", got " << HiScore;
    SaveHiScore(row.score);
    std::string after = ReadFileBytes(kFile);
    // The same marker that ReadFileBytes returns for a file it cannot read, so a missing file
    // compares equal.
    std::string want = row.fileAfter.value_or("<missing>");
    EXPECT_EQ(after, want) << "expected the file " << HexBytes(want) << ", got " << HexBytes(after);
    std::vector<std::string> names =
        row.fileAfter ? std::vector<std::string>{kFile} : std::vector<std::string>{};
    EXPECT_EQ(DirectoryNames(), names) << "expected no temporary file left";
}

INSTANTIATE_TEST_SUITE_P(Files, HiScoreFileTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A file marked read-only keeps its bytes while the new best holds in
// memory; so does a folder in the file's place. (A folder that denies writing
// is an access-control matter, which Wine run as root does not enforce.)
struct UnwritableCase {
    const char* name;
    bool readOnlyFile;
    bool folderInPlace;
};

void PrintTo(const UnwritableCase& row, std::ostream* out) { *out << row.name; }

const UnwritableCase kUnwritableCases[] = {
    {"ReadOnlyFile", true, false},
    {"FolderInPlace", false, true},
};

class UnwritableHiScoreTest : public ScratchDirTest, public ::testing::WithParamInterface<UnwritableCase> {};

TEST_P(UnwritableHiScoreTest, KeepsFileAndNewBestInMemory) {
    const UnwritableCase& row = GetParam();
    if (row.folderInPlace) {
        ASSERT_TRUE(CreateDirectoryA(kFile, nullptr)) << "expected to create a folder " << kFile;
    } else {
        WriteFileBytes(kFile, Bytes({0x07, 0, 0, 0}));
    }
    if (row.readOnlyFile) {
        ASSERT_TRUE(SetFileAttributesA(kFile, FILE_ATTRIBUTE_READONLY));
    }
    LoadHiScore();
    int32_t loaded = HiScore;

    // Ten above what was loaded beats the old best in both rows: 17 over 7 for the file, 15 over 5
    // for the folder.
    SaveHiScore(loaded + 10);
    EXPECT_EQ(HiScore, loaded + 10) << "expected the new best in memory";
    // Windows does not delete a read-only file, so the mark comes off before the scratch directory
    // goes.
    SetFileAttributesA(kFile, FILE_ATTRIBUTE_NORMAL);
    if (row.folderInPlace) {
        EXPECT_EQ(loaded, 5) << "expected a folder to read as no file";
        EXPECT_NE(GetFileAttributesA(kFile) & FILE_ATTRIBUTE_DIRECTORY, 0u) << "expected the folder kept";
    } else {
        std::string after = ReadFileBytes(kFile);
        EXPECT_EQ(after, Bytes({0x07, 0, 0, 0})) << "expected the old bytes kept, got " << HexBytes(after);
    }
    EXPECT_EQ(DirectoryNames(), std::vector<std::string>{kFile}) << "expected no temporary file left";
}

INSTANTIATE_TEST_SUITE_P(Marks, UnwritableHiScoreTest, ::testing::ValuesIn(kUnwritableCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Leftover temporary files of the game's own shape are swept at start;
// names of any other shape are the player's and stay.
TEST_F(ScratchDirTest, StartSweepsOnlyTheGamesTemporaryFiles) {
    // The names are in sorted order, as DirectoryNames() returns them. Three miss the swept shape
    // narrowly: seven or nine characters where the swept names have eight, or no leading dot.
    const std::vector<std::string> kept = {".HiScore.dat.Ab3dE5f.tmp", ".HiScore.dat.Ab3dE5fGh.tmp",
                                           "HiScore.dat", "HiScore.dat.Ab3dE5fG.tmp", "HiScore.dat.backup"};
    for (const std::string& name : kept) WriteFileBytes(name, Bytes({0x07, 0, 0, 0}));
    WriteFileBytes(".HiScore.dat.Ab3dE5fG.tmp", Bytes({0x09, 0, 0, 0}));
    WriteFileBytes(".HiScore.dat.Zz9Zz9Zz.tmp", "");
    LoadHiScore();
    EXPECT_EQ(HiScore, 7);
    EXPECT_EQ(DirectoryNames(), kept) << "expected only the two temporary files swept";
}

std::vector<std::string>& Notes() {
    static std::vector<std::string> notes;
    return notes;
}

void KeepNote(const char* line) { Notes().push_back(line); }

// Another program (a scanner, an indexer) holds "HiScore.dat" open without
// letting it be replaced.
HANDLE HoldFile() {
    // FILE_SHARE_DELETE is left out, so while this handle is open others may read and write the
    // file but not delete it or rename another over it.
    return CreateFileA(kFile, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Starts each test with 7 on disk and in memory, so that saving 9 is a new best. The notes list is
// static and outlives a test, so it is cleared first; the sink is taken off at the end so that
// later tests do not add to it.
class HeldHiScoreTest : public ScratchDirTest {
protected:
    void SetUp() override {
        ScratchDirTest::SetUp();
        Notes().clear();
        SetFileNoteSink(KeepNote);
        WriteFileBytes(kFile, Bytes({0x07, 0, 0, 0}));
        LoadHiScore();
    }
    void TearDown() override {
        SetFileNoteSink(nullptr);
        ScratchDirTest::TearDown();
    }
};

TEST_F(HeldHiScoreTest, SaveWaitsForAFileHeldForAMoment) {
    HANDLE held = HoldFile();
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    // The handle closes about 300 ms after the thread starts, so 9 reaches the disk only if the
    // save waits or tries again.
    std::thread release([held] {
        Sleep(300);
        CloseHandle(held);
    });
    SaveHiScore(9);
    release.join();
    EXPECT_EQ(ReadFileBytes(kFile), Bytes({0x09, 0, 0, 0})) << "expected the save to wait for the file";
    EXPECT_EQ(DirectoryNames(), std::vector<std::string>{kFile});
}

TEST_F(HeldHiScoreTest, SaveGivesUpOnAFileHeldLongAndSaysSo) {
    HANDLE held = HoldFile();
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    // The handle stays open until SaveHiScore returns, so the save has to give up by itself.
    SaveHiScore(9);
    CloseHandle(held);
    EXPECT_EQ(HiScore, 9) << "expected the new best in memory";
    EXPECT_EQ(ReadFileBytes(kFile), Bytes({0x07, 0, 0, 0})) << "expected the old bytes kept";
    EXPECT_EQ(DirectoryNames(), std::vector<std::string>{kFile}) << "expected no temporary file left";
    ASSERT_EQ(Notes().size(), 1u);
    EXPECT_EQ(Notes()[0].rfind("HiScore.dat: not saved: cannot replace it: ", 0), 0u) << Notes()[0];
}

// Two saves under the lock: the second waits for the first and reads what
// the first wrote, so it cannot put back a lower best.
std::string seenBySecond;
// Global, since the rule functions have no argument to carry it.
HANDLE firstInside = nullptr;

bool FirstRule(const unsigned char*, int) {
    SetEvent(firstInside);
    Sleep(300);  // holds the lock while the second save starts
    return true;
}

bool SecondRule(const unsigned char current[4], int count) {
    // A negative count becomes 0, as it would otherwise turn into a huge size_t.
    seenBySecond.assign(reinterpret_cast<const char*>(current), size_t(count < 0 ? 0 : count));
    return false;
}

// FirstRule signals from inside the lock, so the second call starts while the first save is
// unfinished. It has to block until 11 is written; without the lock SecondRule could see the 7
// from SetUp. Its refusal gives 0, and the first save's replacement gives 1.
TEST_F(HeldHiScoreTest, SavesUnderTheLockTakeTurns) {
    firstInside = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    const unsigned char eleven[4] = {11, 0, 0, 0};
    int first = 0;
    std::thread saving([&] { first = ReplaceHiScoreFileUnderLock(eleven, FirstRule); });
    ASSERT_EQ(WaitForSingleObject(firstInside, 5000), WAIT_OBJECT_0);
    const unsigned char eight[4] = {8, 0, 0, 0};
    EXPECT_EQ(ReplaceHiScoreFileUnderLock(eight, SecondRule), 0);
    // The thread writes first, so it may be read only after the join.
    saving.join();
    CloseHandle(firstInside);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(seenBySecond, Bytes({11, 0, 0, 0})) << "expected the second save to read the first one's bytes";
    EXPECT_EQ(ReadFileBytes(kFile), Bytes({11, 0, 0, 0}));
}

}  // namespace
