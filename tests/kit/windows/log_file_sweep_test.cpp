// Old logs moved aside by earlier starts and left behind (a copy killed
// between the move and the delete) are swept at the next start, and nothing
// else is: not one that another copy still holds, not the player's files.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/sdl/seams/log_file.h"
#include "tests/support/scratch_dir.h"

namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

struct Planted {
    const char* name;
    bool swept;
};

// The game's shape is "." + the log's name + "." + 8 letters or digits + ".tmp".
constexpr Planted kPlanted[] = {
    {".Log.txt.Ab3dEf9h.tmp", true},
    {".Log.txt.00000000.tmp", true},
    {"Log.txt.old", false},
    {".Log.txt.short.tmp", false},
    {".Log.txt.Ab3dEf9h.tmp.keep", false},
    {".Log.txt.Ab3d-f9h.tmp", false},
    {".HiScore.dat.Ab3dEf9h.tmp", false},
};

TEST(LogFileSweepTest, RemovesOnlyMovedAsideLogsThatNobodyHolds) {
    test_support::ScratchDir dir;
    for (const Planted& file : kPlanted) ASSERT_TRUE(test_support::ScratchDir::Write(file.name, "old lines\r\n"));
    std::filesystem::create_directory(".Log.txt.Folder12.tmp");
    ASSERT_TRUE(test_support::ScratchDir::Write(".Log.txt.Held1234.tmp", "still written\r\n"));
    // An older copy that still writes its moved-aside log.
    HANDLE held = CreateFileW(L".Log.txt.Held1234.tmp", FILE_APPEND_DATA, kShareAll, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);

    std::FILE* log = OpenFreshLog("Log.txt");
    ASSERT_NE(log, nullptr);
    std::fclose(log);
    for (const Planted& file : kPlanted) {
        EXPECT_EQ(std::filesystem::exists(file.name), !file.swept)
            << file.name << ": expected " << (file.swept ? "swept" : "kept");
    }
    EXPECT_TRUE(std::filesystem::is_directory(".Log.txt.Folder12.tmp")) << "expected a folder of that shape kept";
    EXPECT_TRUE(std::filesystem::exists(".Log.txt.Held1234.tmp")) << "expected a log that a copy holds kept";

    CloseHandle(held);
    log = OpenFreshLog("Log.txt");
    ASSERT_NE(log, nullptr);
    std::fclose(log);
    EXPECT_FALSE(std::filesystem::exists(".Log.txt.Held1234.tmp")) << "expected it swept once nobody holds it";
}

}  // namespace
