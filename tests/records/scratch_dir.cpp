/*
 * Gives each test a scratch directory for its length, with helpers that write, read, list and show
 * files in it by bare name.
 */
#include "scratch_dir.h"

#include <algorithm>
#include <cstdio>

void ScratchDirTest::SetUp() {
    dir_ = std::make_unique<test_support::ScratchDir>();
    scratch_ = dir_->path();
}

void ScratchDirTest::TearDown() { dir_.reset(); }

void ScratchDirTest::WriteFileBytes(const std::string& name, const std::string& bytes) {
    ASSERT_TRUE(test_support::ScratchDir::Write(name, bytes))
        << "expected to write " << bytes.size() << " bytes to " << name;
}

std::string ScratchDirTest::ReadFileBytes(const std::string& name) {
    return test_support::ScratchDir::Read(name);
}

std::vector<std::string> ScratchDirTest::DirectoryNames() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
        names.push_back(entry.path().filename().string());
    }
    // Directory iteration has no set order, so tests comparing whole lists need the sort.
    std::sort(names.begin(), names.end());
    return names;
}

std::string HexBytes(const std::string& bytes) {
    // The marker for an unreadable file passes through without brackets.
    if (bytes == "<missing>") {
        return bytes;
    }
    std::string shown;
    // Unsigned, so that 0xFF prints as FF and not as the sign-extended FFFFFFFF.
    for (unsigned char byte : bytes) {
        char pair[4];
        std::snprintf(pair, sizeof pair, "%02X", byte);
        shown += shown.empty() ? "" : " ";
        shown += pair;
    }
    return "[" + shown + "]";
}
