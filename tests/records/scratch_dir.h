// Each test runs in a fresh empty directory of its own, made the working
// directory for the test's length, since both files are opened by bare name.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/scratch_dir.h"

class ScratchDirTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes bytes to name in the scratch directory, replacing any old file.
    static void WriteFileBytes(const std::string& name, const std::string& bytes);
    // The file's bytes, or "<missing>" when it cannot be read.
    static std::string ReadFileBytes(const std::string& name);
    // The names in the scratch directory, sorted.
    static std::vector<std::string> DirectoryNames();

    std::filesystem::path scratch_;

private:
    std::unique_ptr<test_support::ScratchDir> dir_;
};

// Bytes shown as hex pairs for assertion messages: "07 00 00 00".
std::string HexBytes(const std::string& bytes);
