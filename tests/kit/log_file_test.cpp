// "Log.txt" when a new copy starts while an older one still holds its log
// open (its window gone, its pause still running): the new copy's log takes
// the name at once, and stays when the older copy lets go.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/sdl/seams/log_file.h"
#include "tests/support/scratch_dir.h"

namespace {

constexpr const char* kLog = "Log.txt";

// The file's text with line ends as LF, whatever the system writes.
std::string TextOf(const char* name) {
    std::string text = test_support::ScratchDir::Read(name);
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    return text;
}

std::vector<std::string> NamesInFolder() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(".")) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

void WriteLine(std::FILE* log, const char* line) {
    std::fputs(line, log);
    std::fputc('\n', log);
    std::fflush(log);
}

TEST(LogFileTest, FreshLogTakesTheNameWhileTheOldOneIsStillWritten) {
    test_support::ScratchDir dir;
    std::FILE* older = OpenFreshLog(kLog);
    ASSERT_NE(older, nullptr) << "expected the first copy's log";
    WriteLine(older, "older: window closes");

    std::FILE* newer = OpenFreshLog(kLog);
    ASSERT_NE(newer, nullptr) << "expected a fresh log while the older copy still holds the old one";
    WriteLine(newer, "newer: kit starting");
    WriteLine(older, "older: kit ended");
    EXPECT_EQ(TextOf(kLog), "newer: kit starting\n") << "expected the newer copy's lines alone at the name";

    std::fclose(older);
    std::FILE* refused = OpenLogToAppend(kLog);
    ASSERT_NE(refused, nullptr) << "expected a refused copy to append to the newer log";
    WriteLine(refused, "refused: another copy is running");
    std::fclose(refused);
    WriteLine(newer, "newer: kit ended");
    std::fclose(newer);

    EXPECT_EQ(TextOf(kLog), "newer: kit starting\nrefused: another copy is running\nnewer: kit ended\n")
        << "expected the newer log to stand after the older copy let go of its own";
    EXPECT_EQ(NamesInFolder(), std::vector<std::string>{kLog}) << "expected the old log gone, nothing left beside";
}

}  // namespace
