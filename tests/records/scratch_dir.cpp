#include "scratch_dir.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include <unistd.h>

void ScratchDirTest::SetUp()
{
    previous_ = std::filesystem::current_path();
    std::string pattern = (std::filesystem::temp_directory_path() / "records_test.XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr) << "expected a scratch directory from " << pattern;
    scratch_ = pattern;
    std::filesystem::current_path(scratch_);
}

void ScratchDirTest::TearDown()
{
    std::filesystem::current_path(previous_);
    if (scratch_.empty()) {
        return;
    }
    // Tests take write access away; give it back so the directory can go.
    std::error_code ignored;
    std::filesystem::permissions(scratch_, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(scratch_, ignored);
}

void ScratchDirTest::WriteFileBytes(const std::string& name, const std::string& bytes)
{
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << "expected to write " << bytes.size() << " bytes to " << name;
}

std::string ScratchDirTest::ReadFileBytes(const std::string& name)
{
    std::ifstream in(name, std::ios::binary);
    if (!in) {
        return "<missing>";
    }
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> ScratchDirTest::DirectoryNames()
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string HexBytes(const std::string& bytes)
{
    if (bytes == "<missing>") {
        return bytes;
    }
    std::string shown;
    for (unsigned char byte : bytes) {
        char pair[4];
        std::snprintf(pair, sizeof pair, "%02X", byte);
        shown += shown.empty() ? "" : " ";
        shown += pair;
    }
    return "[" + shown + "]";
}
